/*
 * Fills the shelf from the pet manager's book list and keeps one kind selected. Each row is named
 * after its index in that list; the press handler passes the same index to SelectSkill, which
 * finds the row to mark by that name. The handlers capture this shelf and use its view pointer, so
 * both must outlive the rows.
 */
#include "game/screens/pet/pet_book_shelf.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "game/progression/idle_pet_manager.h"
#include "game/screens/screen_view.h"
#include "game/screens/widget_ref.h"

namespace game::screens {

namespace ui = engine::ui;

PetBookShelf::PetBookShelf(const ScreenView& view, engine::GameObject& list, engine::Ref<ui::Text> needDiamonds)
    : m_view(&view), m_list(&list), m_needDiamonds(std::move(needDiamonds)) {}

void PetBookShelf::Rebuild() {
  ui::ScrollList* list = ClearedList(m_list);
  if (list == nullptr) return;
  const std::vector<IdlePetSkillData>& books = IdlePetManager::GetInstance().GetAllPetSkill();
  for (std::size_t i = 0; i < books.size(); ++i) {
    engine::GameObject* row = list->AddRow();
    if (row == nullptr) return;
    const auto id = static_cast<std::int32_t>(i);
    row->SetName(std::to_string(id));
    const IdlePetSkillData& book = books[i];
    m_view->SetText(*row, kName, book.m_name);
    SetPicture(m_view->Widget<ui::Image>(*row, kIcon), book.m_icon, book.GetColor());
    m_view->SetText(*row, kNum, std::to_string(book.m_num));
    m_view->Bind(*row, kButton, [this, id] { SelectSkill(id); });
  }
  // The new rows carry no selection yet, so the remembered kind is applied again, which also
  // refreshes its price.
  SelectSkill(m_curSkillid);
}

void PetBookShelf::SelectSkill(std::int32_t id) {
  IdlePetSkillData* book = IdlePetManager::GetInstance().GetSkillByIdx(id);
  // An id without a book leaves the previous selection, mark and price in place.
  if (book == nullptr) return;
  m_curSkillid = id;
  // Without the list the selection and the price are still updated; only the marks are skipped.
  if (engine::GameObject* root = m_list.get()) {
    auto* list = root->GetComponent<ui::ScrollList>();
    for (engine::GameObject* row : list ? list->Rows() : std::vector<engine::GameObject*>{})
      m_view->SetShown(*row, kSelect, row->name() == std::to_string(id));
  }
  WriteText(m_needDiamonds, std::to_string(book->GetNeedDiamonds()));
}

}  // namespace game::screens

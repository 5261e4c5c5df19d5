/*
 * Splits the screen between small part objects, which draw, and this class, which routes presses
 * to PetRules and then asks the affected parts to refresh. Awake must run first, since it finds
 * the widgets and builds the parts; the refresh methods skip a part that was not built. The battle
 * pet feeds the top card and the skill slots, while m_curIdx, a roster position, feeds the
 * drawer's card. m_fenOn mirrors the four quality toggles and is reloaded from the pet manager
 * each time the screen opens.
 */
#include "game/screens/pet/pet_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "game/screens/main_ui.h"
#include "game/screens/pet/pet_display.h"
#include "game/screens/widget_ref.h"
#include "infra/idle_event.h"

namespace game::screens {

namespace ui = engine::ui;

namespace {
IdlePetManager& Roster() { return IdlePetManager::GetInstance(); }
std::string Tab(int idx) { return "tabs/" + std::to_string(idx); }
}  // namespace

void PetView::Awake() {
  m_topRoot = Child(kTop);
  m_insRoot = Child(kIns);
  m_funGm = {m_insRoot, engine::Ref<engine::GameObject>(Child(kSkills))};
  m_select = Child(kTabSelect);
  m_bbGm = Child(kDrawer);
  m_scroll = Child(kPetList);
  m_BbRoot = Child(kCard);
  m_skillRoot = Child(kSkillRoot);
  m_jhTxt = Widget<ui::Text>(kJh);
  m_key3Txt = Widget<ui::Text>(kKey3);
  m_needJj = Widget<ui::Text>(kNeedJj);
  m_needDiamonds = Widget<ui::Text>(kNeedDiamonds);
  // The lookups above must come first: the parts receive these roots by reference, and m_needJj
  // and m_needDiamonds are handed on to the parts that take them.
  if (m_topRoot && m_insRoot) m_ins = std::make_unique<PetInsArea>(*this, *m_topRoot, *m_insRoot, m_needJj);
  if (m_BbRoot) m_card = std::make_unique<PetCard>(*this, *m_BbRoot);
  if (m_skillRoot) m_slots = std::make_unique<PetSkillSlots>(*this, *m_skillRoot);
  if (engine::GameObject* shelf = Child(kShelf))
    m_shelf = std::make_unique<PetBookShelf>(*this, *shelf, m_needDiamonds);

  for (int i = 0; i < static_cast<int>(m_funGm.size()); ++i) Bind(Tab(i), [this, i] { ShowFunGm(i); });
  Bind(kBagBtn, [this] { ShowBG(); });
  Bind(kCloseDrawerBtn, [this] { ShowBG(); });
  Bind(kRosterBtn, [] {
    if (MainUI* main = engine::Object::FindObjectOfType<MainUI>()) main->OpenPanel(kRosterPanel);
  });
  Bind(kLvUpBtn, [this] { OnUpLv(); });
  Bind(kRefineBtn, [this] { OnRefine(); });
  Bind(kRebirthBtn, [this] { OnRebirth(); });
  Bind(kLearnBtn, [this] { OnLearn(); });
  Bind(kDeployBtn, [this] { OnDeploy(); });
  Bind(kReleaseBtn, [this] { OnRelease(); });
  Bind(kFenBtn, [this] { OnFenJie(); });
  for (std::size_t i = 0; i < m_sele.size(); ++i) {
    m_sele[i] = Widget<ui::Toggle>(std::string(kFenRoot) + "/" + std::to_string(i));
    if (ui::Toggle* toggle = m_sele[i].get()) {
      const int idx = static_cast<int>(i);
      toggle->onValueChanged.AddListener([this, idx](bool on) {
        // Passes on only a value that differs from m_fenOn, so an event that merely confirms the
        // stored state does not run SelectFen again.
        if (m_fenOn[static_cast<std::size_t>(idx)] != on) SelectFen(idx);
      });
    }
  }
  m_onRefreshPet.Listen(infra::IdleEvent::RefreshPet, [this] { RefreshScroll(); });
  // Needs m_funGm filled, because it switches the areas listed there.
  ShowFunGm(kAttrTab);
}

void PetView::OnShow() {
  // The stored settings are loaded before drawing, so the toggles match the pet manager on every
  // opening.
  SyncToggles();
  RefreshAll();
}

// Both amounts are read anew each frame, so operations that spend them need not refresh these
// texts.
void PetView::Update() {
  const IdleResManager& wallet = IdleResManager::GetInstance();
  WriteText(m_jhTxt, "宠物精华:" + std::to_string(wallet.Held().m_JingHua));
  WriteText(m_key3Txt, "重生丹:" + std::to_string(wallet.Held().m_keyC));
}

void PetView::RefreshAll() {
  RefreshIns();
  RefreshScroll();
  RefreshSelect();
  RefreshPetSkillScroll();
  RefreshPetSkill();
}

void PetView::RefreshIns() {
  IdlePetData* pet = Roster().GetBattlePet();
  if (m_ins && pet) m_ins->Refresh(*pet);
}

void PetView::RefreshScroll() {
  ui::ScrollList* list = ClearedList(m_scroll);
  if (list == nullptr) return;
  const std::vector<IdlePetData>& pets = Roster().GetAllPets();
  for (std::size_t i = 0; i < pets.size(); ++i) {
    const IdlePetData& pet = pets[i];
    // The battle pet gets no row, but i still counts it, so the index given to a row is its roster
    // position and not its row number. With the battle pet at 0, the first row carries 1.
    if (pet.m_isBattle) continue;
    engine::GameObject* row = list->AddRow();
    if (row == nullptr) return;
    FillPetRow(*this, *row, pet, static_cast<std::int32_t>(i), [this](std::int32_t idx) { SelectPet(idx); });
  }
}

void PetView::SelectPet(std::int32_t idx) {
  m_curIdx = idx;
  RefreshSelect();
}

void PetView::RefreshSelect() {
  if (!m_card) return;
  const auto& pets = Roster().GetAllPets();
  // Guards against a selection that was never made (-1) or that lies past the end after the roster
  // has shrunk; the card then receives null.
  const bool valid = m_curIdx >= 0 && m_curIdx < static_cast<std::int32_t>(pets.size());
  m_card->Refresh(valid ? Roster().GetPetByIdx(m_curIdx) : nullptr);
}

void PetView::RefreshPetSkill() {
  const IdlePetData* pet = Roster().GetBattlePet();
  if (m_slots && pet) m_slots->Refresh(*pet);
}

void PetView::RefreshPetSkillScroll() {
  if (m_shelf) m_shelf->Rebuild();
}

void PetView::SelectSkill(std::int32_t id) {
  if (m_shelf) m_shelf->SelectSkill(id);
}

void PetView::ShowFunGm(int idx) {
  // An index outside the tabs is ignored and leaves the current tab open.
  if (idx < 0 || idx >= static_cast<int>(m_funGm.size())) return;
  for (std::size_t i = 0; i < m_funGm.size(); ++i) SetActive(m_funGm[i], static_cast<int>(i) == idx);
  // The marker sits under the chosen tab's button.
  engine::GameObject* marker = m_select.get();
  engine::GameObject* button = Child(Tab(idx));
  if (marker && button) {
    auto* m = marker->GetComponent<ui::RectTransform>();
    auto* b = button->GetComponent<ui::RectTransform>();
    // Only x comes from the button; the marker keeps its own height.
    if (m && b) m->SetAnchoredPosition({b->anchoredPosition().x, m->anchoredPosition().y});
  }
}

// Serves both the bag button and the drawer's close button by flipping the active state. The list
// and card are refreshed in either direction.
void PetView::ShowBG() {
  if (engine::GameObject* drawer = m_bbGm.get()) drawer->SetActive(!drawer->activeSelf());
  RefreshScroll();
  RefreshSelect();
}

void PetView::SelectFen(int idx) {
  PetRules::SelectFen(idx, m_fenOn);
  if (idx >= 0 && idx < static_cast<int>(m_sele.size())) {
    // The widget is set from m_fenOn after the rule has run, so it shows the stored result even if
    // that differs from what was pressed. Setting it without notification keeps the listener from
    // being called again.
    if (ui::Toggle* toggle = m_sele[static_cast<std::size_t>(idx)].get())
      toggle->SetIsOnWithoutNotify(m_fenOn[static_cast<std::size_t>(idx)]);
  }
}

void PetView::SyncToggles() {
  for (std::size_t i = 0; i < m_sele.size(); ++i) {
    // Toggles count from 0 and qualities from 1: toggle 0 stands for quality 1 and toggle 3 for
    // quality 4.
    m_fenOn[i] = Roster().IsAutoFen(static_cast<IdlePetQuality>(i + 1));
    if (ui::Toggle* toggle = m_sele[i].get()) toggle->SetIsOnWithoutNotify(m_fenOn[i]);
  }
}

// Works on the battle pet whatever is selected in the drawer; m_curIdx is left to the drawer's own
// operations.
void PetView::OnUpLv() {
  PetRules::UpLv(Roster().GetBattlePetIdx());
  RefreshIns();
  RefreshPetSkill();
}

void PetView::OnRefine() {
  PetRules::RefreshCj(Roster().GetBattlePetIdx());
  RefreshIns();
}

void PetView::OnRebirth() {
  PetRules::Resetlv();
  RefreshIns();
  RefreshPetSkill();
}

void PetView::OnLearn() {
  // The id comes from the shelf's current selection and is 0 when there is no shelf.
  PetRules::LearnSkill(curSkillId());
  RefreshPetSkillScroll();
  RefreshPetSkill();
  RefreshIns();
}

void PetView::OnDeploy() {
  PetRules::ChuZhanBattle(m_curIdx);
  RefreshAll();
}

void PetView::OnRelease() {
  PetRules::FangSheng(m_curIdx);
  RefreshAll();
}

void PetView::OnFenJie() {
  // Hands over all four toggle states together, entry i standing for quality i + 1.
  PetRules::FenJie(m_fenOn, m_curIdx);
  RefreshAll();
}

}  // namespace game::screens

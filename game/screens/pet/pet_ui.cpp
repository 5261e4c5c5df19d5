/*
 * Runs a pet list beside a detail pane, both read from the pet manager. Pressing a row stores its
 * roster position in m_curIdx, the button handlers pass that position to PetRules, and the screen
 * is then drawn again. UpdateCell redraws the list, RefreshUI the detail, and Rebuild both.
 */
#include "game/screens/pet/pet_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "game/progression/pet_rules.h"
#include "game/screens/pet/pet_display.h"
#include "game/screens/widget_ref.h"
#include "infra/idle_event.h"

namespace game::screens {

namespace ui = engine::ui;

namespace {
IdlePetManager& Roster() { return IdlePetManager::GetInstance(); }
}  // namespace

void PetUI::Awake() {
  m_scroll = Child(kList);
  m_jhNum = Widget<ui::Text>(kJh);
  m_transform = Child(kDetail);
  if (m_transform) m_detail = std::make_unique<PetDetail>(*this, *m_transform);
  m_onRefreshPet.Listen(infra::IdleEvent::RefreshPet, [this] { UpdateCell(); });
  Bind(kDeployBtn, [this] {
    PetRules::ChuZhanBattle(m_curIdx);
    // The list is redrawn too, because its rows carry the battle mark.
    Rebuild();
  });
  Bind(kLvUpBtn, [this] { ClickUpLv(); });
  Bind(kRefineBtn, [this] {
    PetRules::RefreshCj(m_curIdx);
    RefreshUI();
  });
  Bind(kReleaseBtn, [this] {
    PetRules::FangSheng(m_curIdx);
    Rebuild();
  });
  // q is captured by value, so each button keeps its own quality; the button "3" calls FenJie(3).
  for (int q = 1; q <= 4; ++q) Bind(std::string(kFenJieRoot) + "/" + std::to_string(q), [this, q] { FenJie(q); });
  for (const char* path : kClosedFeatures) Bind(path, [] { ShowMsg(); });
  Rebuild();
}

void PetUI::OnShow() { Rebuild(); }

void PetUI::Update() {
  WriteText(m_jhNum, "宠物精华:" + std::to_string(IdleResManager::GetInstance().Held().m_JingHua));
}

void PetUI::Rebuild() {
  UpdateCell();
  RefreshUI();
}

void PetUI::UpdateCell() {
  ui::ScrollList* list = ClearedList(m_scroll);
  if (list == nullptr) return;
  const std::vector<IdlePetData>& pets = Roster().GetAllPets();
  for (std::size_t i = 0; i < pets.size(); ++i) {
    const IdlePetData& pet = pets[i];
    engine::GameObject* row = list->AddRow();
    if (row == nullptr) return;
    // The callback hands back i, the position in GetAllPets, which is the form m_curIdx must have.
    FillPetRow(*this, *row, pet, static_cast<std::int32_t>(i), [this](std::int32_t idx) { SelectPet(idx); });
    SetShown(*row, PetDetail::kBattleMark, pet.m_isBattle);
  }
}

void PetUI::SelectPet(std::int32_t idx) {
  m_curIdx = idx;
  RefreshUI();
}

void PetUI::RefreshUI() {
  if (!m_detail) return;
  // The position starts at -1 and can lie past the end once the roster has shrunk. With 3 pets, 0
  // to 2 are valid, and 3 or -1 passes null to the detail.
  const bool valid = m_curIdx >= 0 && m_curIdx < static_cast<std::int32_t>(Roster().GetAllPets().size());
  m_detail->Refresh(valid ? Roster().GetPetByIdx(m_curIdx) : nullptr);
}

void PetUI::ClickUpLv() {
  PetRules::UpLv(m_curIdx);
  RefreshUI();
}

void PetUI::FenJie(int idx) {
  PetRules::FenJieQuality(static_cast<IdlePetQuality>(idx), m_curIdx);
  Rebuild();
}

void PetUI::ShowMsg() { IdleManager::GetInstance().ShowMsg(kNotOpen, IdleColor::Red()); }

}  // namespace game::screens

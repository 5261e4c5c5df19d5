#pragma once
// The main pet screen: the battle pet in detail (top card, aptitudes and attributes, skill
// slots and the skill-book shelf) with level-up, refine, rebirth and learning, and the drawer
// with the other pets for inspection, deployment, release and breakdown by quality (its four
// toggles also set the automatic breakdown). Rebuilds its pet list on "RefreshPet". Main
// thread.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"
#include "game/progression/pet_rules.h"
#include "game/screens/broadcast_subscription.h"
#include "game/screens/pet/pet_book_shelf.h"
#include "game/screens/pet/pet_card.h"
#include "game/screens/pet/pet_ins_area.h"
#include "game/screens/pet/pet_skill_slots.h"
#include "game/screens/screen_panel.h"

namespace game::screens {

class PetView : public engine::Behaviour<PetView, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/pet_view";
  // Child paths under the screen's root.
  static constexpr const char* kTop = "top";
  static constexpr const char* kIns = "ins";
  static constexpr const char* kSkills = "skills";
  static constexpr const char* kJh = "top/jh";
  static constexpr const char* kKey3 = "top/key3";
  static constexpr const char* kNeedJj = "top/refine/needJj";
  static constexpr const char* kLvUpBtn = "top/money";
  static constexpr const char* kRefineBtn = "top/refine";
  static constexpr const char* kRebirthBtn = "top/rebirth";
  static constexpr const char* kTabSelect = "tabs/select";
  static constexpr const char* kBagBtn = "tabs/背包";
  static constexpr const char* kRosterBtn = "tabs/图鉴";  // opens the roster screen
  static constexpr const char* kRosterPanel = "roster";
  static constexpr const char* kSkillRoot = "skills/skillRoot";
  static constexpr const char* kShelf = "skills/shelf";
  static constexpr const char* kNeedDiamonds = "skills/learn/needDiamonds";
  static constexpr const char* kLearnBtn = "skills/learn";
  static constexpr const char* kDrawer = "bb";
  static constexpr const char* kPetList = "bb/list";
  static constexpr const char* kCard = "bb/card";
  static constexpr const char* kDeployBtn = "bb/card/deploy";
  static constexpr const char* kReleaseBtn = "bb/card/release";
  static constexpr const char* kFenRoot = "bb/fen";  // toggles "0".."3"
  static constexpr const char* kFenBtn = "bb/fen/fenBtn";
  static constexpr const char* kCloseDrawerBtn = "bb/fen/收起";
  static constexpr int kAttrTab = 0;
  static constexpr int kSkillTab = 1;

  PetView() = default;
  // A copy starts unbuilt; its Awake finds its own widgets.
  PetView(const PetView& other) : Behaviour(other) {}

  // Creation: finds the parts, binds the buttons and listens to "RefreshPet".
  void Awake() override;
  // Every frame: the essence and rebirth-pill texts.
  void Update() override;

  void RefreshIns();
  void RefreshScroll();
  void RefreshSelect();
  void RefreshPetSkill();
  void RefreshPetSkillScroll();
  void SelectSkill(std::int32_t id);
  void ShowFunGm(int idx);
  void ShowBG();
  void SelectFen(int idx);
  // Selects pet `idx` (a roster position) for the card.
  void SelectPet(std::int32_t idx);

  engine::Ref<engine::GameObject> m_BbRoot;
  engine::Ref<engine::GameObject> m_scroll;
  engine::Ref<engine::GameObject> m_topRoot;
  engine::Ref<engine::GameObject> m_insRoot;
  engine::Ref<engine::GameObject> m_select;
  std::array<engine::Ref<engine::GameObject>, 2> m_funGm;
  engine::Ref<engine::GameObject> m_bbGm;
  engine::Ref<engine::GameObject> m_skillRoot;
  engine::Ref<engine::ui::Text> m_jhTxt;
  engine::Ref<engine::ui::Text> m_key3Txt;
  engine::Ref<engine::ui::Text> m_needJj;
  engine::Ref<engine::ui::Text> m_needDiamonds;
  std::array<engine::Ref<engine::ui::Toggle>, 4> m_sele;
  std::int32_t m_curIdx = -1;

  [[nodiscard]] std::int32_t curSkillId() const { return m_shelf ? m_shelf->m_curSkillid : 0; }

 protected:
  void OnShow() override;

 private:
  void RefreshAll();
  // The battle pet's operations, each followed by a refresh.
  void OnUpLv();
  void OnRefine();
  void OnRebirth();
  void OnLearn();
  void OnDeploy();
  void OnRelease();
  void OnFenJie();
  void SyncToggles();

  std::unique_ptr<PetInsArea> m_ins;
  std::unique_ptr<PetCard> m_card;
  std::unique_ptr<PetSkillSlots> m_slots;
  std::unique_ptr<PetBookShelf> m_shelf;
  PetRules::QualityToggles m_fenOn{};
  BroadcastSubscription m_onRefreshPet;
};

}  // namespace game::screens

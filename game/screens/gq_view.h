#pragma once
// GqView: the challenges panel with two sub-panels, the tower (千层塔) and the pet forest. Each
// frame: the tower and forest keys, the highest tower floor and whether today's tower reward
// was taken. The tower's start and its daily reward (floor x 100 diamonds) are TowerRules; the
// forest's four levels start through IdleGqManager::ChallengePetData. Main thread.

#include <cstdint>

#include "engine/core/component.h"
#include "game/screens/row_list.h"
#include "game/screens/screen_panel.h"

namespace game::screens {

class GqView : public engine::Behaviour<GqView, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/gq_view";
  static constexpr const char* kViewsPath = "m_Views";  // sub-panels: 0 tower, 1 pet forest
  static constexpr const char* kTabsPath = "标签";      // one tab button per sub-panel, in order
  static constexpr const char* kTaKeyPath = "m_Views/千层塔/m_TaKey";
  static constexpr const char* kTaMaxPath = "m_Views/千层塔/m_TaMax";
  static constexpr const char* kStartTaPath = "m_Views/千层塔/挑战";
  static constexpr const char* kRewardPath = "m_Views/千层塔/领取";
  static constexpr const char* kIsGetPath = "m_Views/千层塔/领取/m_isGet";
  static constexpr const char* kPetKeyPath = "m_Views/宠物森林/m_PetKey";
  static constexpr const char* kPetLevelsPath = "m_Views/宠物森林/关卡";  // rows 0..3: levels 1..4
  static constexpr const char* kPetTemplatePath = "m_Views/宠物森林/关卡/m_template";
  static constexpr std::int32_t kPetLevels = 4;

  void Awake() override;
  void Update() override;

  // Hides every sub-panel of m_Views and shows sub-panel `idx`.
  void ShowView(std::int32_t idx);
  // The tower's start: from stage 80, not while a tower run is on, paying one tower key.
  void StartTa();
  // Today's tower reward: m_maxTalv x 100 diamonds once a day from stage 80, saved at once.
  // Nothing is marked taken while the wallet refuses the grant.
  void GetReward();

 private:
  RowList m_petLevels;
};

}  // namespace game::screens

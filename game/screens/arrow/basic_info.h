#pragma once
// The arrow screen's basic part for the selected kind: name, cool-down, description, level,
// attack and level-up price from the arrow cost table, and the level-up button. Main thread.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"

namespace engine {
class GameObject;
}

namespace game::screens {

class ScreenView;

class BasicInfo {
 public:
  static constexpr const char* kNameTxt = "nameTxt";
  static constexpr const char* kCd = "cd";
  static constexpr const char* kDescTxt = "descTxt";
  static constexpr const char* kLvTxt = "lvTxt";
  static constexpr const char* kAtkTxt = "atkTxt";
  static constexpr const char* kUpgradeBtn = "upgradeBtn";
  static constexpr const char* kCostIcon = "upgradeBtn/costIcon";
  static constexpr const char* kCostTxt = "upgradeBtn/costTxt";
  static constexpr const char* kIcon = "icon";
  static constexpr const char* kLockedText = "箭矢未解锁!";

  // Finds the widgets under `obj` ("basic") and binds the level-up button.
  BasicInfo(const ScreenView& view, engine::GameObject& obj);

  // Shows arrow kind `arrowId`.
  void Refresh(std::int32_t arrowId);
  // The level-up button: IdleManager::UpSkill for an unlocked arrow, else kLockedText.
  void OnUpgrade() const;

  engine::Ref<engine::GameObject> obj;
  std::int32_t id = 0;
  engine::Ref<engine::ui::Text> nameTxt;
  engine::Ref<engine::ui::Text> descTxt;
  engine::Ref<engine::ui::Text> lvTxt;
  engine::Ref<engine::ui::Text> atkTxt;
  engine::Ref<engine::ui::Text> CDtxt;
  engine::Ref<engine::ui::Button> upgradeBtn;
  engine::Ref<engine::ui::Image> costIcon;
  engine::Ref<engine::ui::Text> costTxt;
  engine::Ref<engine::ui::Image> icon;
};

}  // namespace game::screens

#pragma once
// The weapon panel's operation: levelling one weapon with kill points. Checks in order, red
// toasts through IdleManager::ShowMsg. Main thread.

#include <cstdint>

namespace game {

class WeaponRules {
 public:
  static constexpr const char* kTopLevel = "已达到最高级!";
  static constexpr const char* kTooFewKillPoints = "资源不足!";

  // WeaponView.ClickLvUp: refuses a weapon at its kind's top level, then too few kill points
  // (held amount truncated); otherwise spends GetNeedNum() kill points and raises the level.
  // True when the weapon was levelled (the screen refreshes its row); false for a refusal or
  // a position outside the list.
  static bool ClickLvUp(std::int32_t idx);
};

}  // namespace game

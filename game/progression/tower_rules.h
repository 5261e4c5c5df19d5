#pragma once
// The tower's operations as the challenges panel offers them: the start of a run and the daily
// reward. Checks in order, red toasts through IdleManager::ShowMsg (success included). Main
// thread.

#include <cstdint>

namespace game {

class TowerRules {
 public:
  static constexpr std::int32_t kTowerStage = 80;
  static constexpr std::int32_t kDiamondsPerFloor = 100;

  // The start: from stage 80 ("通过第80关解锁挑战!"), not while a tower run is on ("正在挑战！"),
  // paying one tower key ("塔之匙不足！"). True when the run started.
  static bool StartTa();
  // Today's reward: m_maxTalv x 100 diamonds once a day from stage 80 ("通过第80关领取!",
  // "已领取"), "获得钻石*" + the amount, saved at once. Nothing is marked taken while the wallet
  // refuses the grant. True when granted.
  static bool GetReward();
};

}  // namespace game

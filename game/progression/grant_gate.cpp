#include "game/progression/grant_gate.h"

#include "game/core/idle_res_manager.h"
#include "game/data/timer_check_manager.h"

namespace game {

bool WalletAcceptsGrants(IdleResType type) {
  const TimerCheckManager& clock = TimerCheckManager::GetInstance();
  if (clock.m_isGetServer && clock.m_isServerTrue) return true;
  // A grant of nothing: the wallet refuses it with its own message and changes nothing.
  IdleResManager::GetInstance().AddCostItem(type, 0);
  return false;
}

}  // namespace game

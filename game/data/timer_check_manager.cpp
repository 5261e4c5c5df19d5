#include "game/data/timer_check_manager.h"

namespace game {

TimerCheckManager& TimerCheckManager::GetInstance() {
  static TimerCheckManager instance;
  return instance;
}

}  // namespace game

#include "game/data/timer_check_manager.h"

namespace game {

}  // namespace game

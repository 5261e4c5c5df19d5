/*
 * Passes counts to the plugged-in function and drops them while none is set.
 */
#include "game/core/battle_cj_link.h"

namespace game {

void BattleCjLink::AddCjNum(IdleCjType type, std::int32_t num) const {
  if (addCjNum) addCjNum(type, num);
}

}  // namespace game

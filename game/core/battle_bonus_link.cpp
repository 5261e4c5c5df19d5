/*
 * Forwards each bonus query to its plugged-in function and answers 0 while that is empty, since
 * calling an empty std::function throws.
 */
#include "game/core/battle_bonus_link.h"

namespace game {

float BattleBonusLink::WeaponBonus(insType type, std::int32_t value) const {
  return weaponBonus ? weaponBonus(type, value) : 0.0f;
}

float BattleBonusLink::RuneBonus(std::int32_t arrowId, insType type, std::int32_t value) const {
  return runeBonus ? runeBonus(arrowId, type, value) : 0.0f;
}

}  // namespace game

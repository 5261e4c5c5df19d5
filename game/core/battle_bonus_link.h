#pragma once
// What the battle core asks of the weapons and runes above it: their bonus to an arrow's
// attack, critical rate and damage, cool-down and gold. Each is a replaceable function that
// the session layer plugs in (tests may too); the defaults give no bonus. Main thread only.

#include <cstdint>
#include <functional>

#include "game/core/link_slot.h"
#include "game/vocabulary/idle_types.h"

namespace game {

struct BattleBonusLink : LinkSlot<BattleBonusLink> {
  // The weapons' bonus of kind `type` on `value` (the weapon manager's GetBuffValue).
  std::function<float(insType type, std::int32_t value)> weaponBonus;
  // The runes' bonus of kind `type` on `value` for arrow `arrowId` (the rune manager's GetBuffValue).
  std::function<float(std::int32_t arrowId, insType type, std::int32_t value)> runeBonus;

  [[nodiscard]] float WeaponBonus(insType type, std::int32_t value) const;
  [[nodiscard]] float RuneBonus(std::int32_t arrowId, insType type, std::int32_t value) const;
};

}  // namespace game

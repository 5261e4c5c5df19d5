#pragma once
// The weapons (artifacts): their levels and the bonuses they add to the arrows' attributes.
// Per-scene singleton; main thread. This first form owns no weapons: every bonus is 0.

#include <cstdint>

#include "game/core/idle_types.h"
#include "infra/singleton_behavior.h"

namespace game {

class IdleWeaponManager : public engine::Behaviour<IdleWeaponManager, infra::SingletonBehavior<IdleWeaponManager>> {
 public:
  // New-game state.
  void Init();
  // The weapons' contribution to attribute `type`; `value` is the base that percentage kinds
  // apply to (0 for crit rate, crit damage, cool-down and attack speed).
  [[nodiscard]] float GetBuffValue(insType type, std::int32_t value) const;
};

}  // namespace game

#pragma once
// The runes (fu wen): inventory, sockets in the arrows and the bonuses they add.
// Per-scene singleton; main thread. This first form holds no runes: every bonus is 0.

#include <cstdint>

#include "game/core/idle_types.h"
#include "infra/singleton_behavior.h"

namespace game {

class IdleFwManager : public engine::Behaviour<IdleFwManager, infra::SingletonBehavior<IdleFwManager>> {
 public:
  void Init();
  // The runes socketed in arrow kind `arrowid` for attribute `type`; `value` is the base of Atk.
  [[nodiscard]] float GetBuffValue(std::int32_t arrowid, insType type, std::int32_t value) const;
};

}  // namespace game

#pragma once
// Achievements (cheng jiu) and the daily gift: counters that advance with play and pay rewards.
// Per-scene singleton; main thread. This first form has no achievements: counting does nothing.

#include <cstdint>

#include "game/core/idle_types.h"
#include "infra/singleton_behavior.h"

namespace game {

class IdleCjManager : public engine::Behaviour<IdleCjManager, infra::SingletonBehavior<IdleCjManager>> {
 public:
  void Init();
  // Adds `num` to every achievement counting `type`.
  void AddCjNum(IdleCjType type, std::int32_t num);
};

}  // namespace game

#pragma once
// The pets
// Per-scene singleton; main thread.  roster, the fighting pet, skills and breakdown.:This first form has no pets.

#include "infra/singleton_behavior.h"

namespace game {

class IdlePetManager : public engine::Behaviour<IdlePetManager, infra::SingletonBehavior<IdlePetManager>> {
 public:
  // New-game state.
  void Init();
};

}  // namespace game

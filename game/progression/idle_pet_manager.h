#pragma once
// The pets
// Per-scene singleton; main thread.  roster, the fighting pet, skills and breakdown.:This first form has no pets.

namespace game {

class IdlePetManager {
 public:
  static IdlePetManager& GetInstance();

  // New-game state.
  void Init();
};

}  // namespace game

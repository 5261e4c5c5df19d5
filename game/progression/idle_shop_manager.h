#pragma once
// The shop
// Per-scene singleton; main thread.  items bought with resources, once-only or daily.:This first form has no items.

namespace game {

class IdleShopManager {
 public:
  static IdleShopManager& GetInstance();

  // New-game state.
  void Init();
};

}  // namespace game

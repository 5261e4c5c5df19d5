#pragma once
// The shop
// Per-scene singleton; main thread.  items bought with resources, once-only or daily.:This first form has no items.

#include "infra/singleton_behavior.h"

namespace game {

class IdleShopManager : public engine::Behaviour<IdleShopManager, infra::SingletonBehavior<IdleShopManager>> {
 public:
  // New-game state.
  void Init();
};

}  // namespace game

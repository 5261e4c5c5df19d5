#include "game/progression/idle_shop_manager.h"

namespace game {

IdleShopManager& IdleShopManager::GetInstance() {
  static IdleShopManager instance;
  return instance;
}

void IdleShopManager::Init() {}

}  // namespace game

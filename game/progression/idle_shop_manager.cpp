#include "game/progression/idle_shop_manager.h"

namespace game {

void IdleShopManager::Init() {}

}  // namespace game

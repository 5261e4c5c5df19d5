#include "game/progression/idle_weapon_manager.h"

namespace game {

void IdleWeaponManager::Init() {}

float IdleWeaponManager::GetBuffValue(insType /*type*/, std::int32_t /*value*/) const { return 0.0f; }

}  // namespace game

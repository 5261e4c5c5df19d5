/*
 * Starts six managers over by calling Init on each in turn. The stage manager is not among them,
 * so code that begins a whole new game has to reset it separately.
 */
#include "game/session/new_game.h"

#include "game/core/idle_res_manager.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "game/progression/idle_shop_manager.h"
#include "game/progression/idle_weapon_manager.h"

namespace game {

void NewGame::ResetManagers() {
  IdleWeaponManager::GetInstance().Init();
  IdleResManager::GetInstance().Init();
  IdleShopManager::GetInstance().Init();
  IdlePetManager::GetInstance().Init();
  IdleFwManager::GetInstance().Init();
  IdleCjManager::GetInstance().Init();
}

}  // namespace game

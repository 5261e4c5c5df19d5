/*
 * Brings the Game scene into a crowded state that can be repeated, for benchmarks that time a busy
 * field. The random seed and the server clock are fixed first, then the scene is loaded and ticked
 * once. After that the stage, arrows, speed boost and weapon levels are overwritten directly in
 * the game's managers, and further ticks let the field fill under those settings. The caller must
 * have registered the scene.
 */
#include "bench/game/field/full_field.h"

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/core/game_scene.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/data/timer_check_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "game/progression/weapon_config_data.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"

namespace game_bench {

void LoadFullField(engine::World& world) {
  constexpr float kFrame = 1.0f / 60.0f;
  engine::Random::InitState(1);
  game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
  clock.m_isGetServer = true;
  clock.m_ServerTime = 1.7e9;
  engine::SceneManager::LoadScene(game::GameScene::kName);
  world.Tick(kFrame);

  game::IdleManager& manager = game::IdleManager::GetInstance();
  game::IdleManagerTestAccess::GqId(manager) = 4000;  // monsters far too strong to die during the run
  for (game::IdleArrowData& arrow : manager.m_arrowData) arrow.IsUnlock = true;
  game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  game::testing::WalletState(wallet).m_isSpeed = true;
  game::testing::WalletState(wallet).m_speedTimer = 1e9;
  for (game::WeaponConfigData& w : game::IdleWeaponManager::GetInstance().GetAllWeaponData())
    if (w.m_typ == game::WeaponType::攻速神器) w.m_curLev = w.GetTopLev();  // the speed weapon at its top
  // 300 ticks of 1/60 s are five seconds of game time.
  for (int i = 0; i < 300; ++i) world.Tick(kFrame);                         // field full, arrows in flight
}

}  // namespace game_bench

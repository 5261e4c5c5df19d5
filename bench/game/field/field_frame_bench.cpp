// One frame of the Game scene with a full field: 20 monsters that outlive the run, all seven
// arrow kinds unlocked and the bow at its top speed (the speed boost on, the speed weapon at its
// top level).

#include <benchmark/benchmark.h>


#include "bench/game/support/game_bench.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/resources.h"
#include "game/core/game_scene.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/data/timer_check_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "game/progression/weapon_config_data.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FullFieldFrame(benchmark::State& state) {
  engine::World world;
  game_bench::UseScratchStorage("idle_field_bench");
  engine::Random::InitState(1);
  game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
  clock.m_isGetServer = true;
  clock.m_ServerTime = 1.7e9;
  game::GameScene::Register();
  engine::SceneManager::LoadScene(game::GameScene::kName);
  world.Tick(kFrame);

  game::IdleManager& manager = game::IdleManager::GetInstance();
  manager.m_GqId = 4000;  // monsters far too strong to die during the run
  for (game::IdleArrowData& arrow : manager.m_arrowData) arrow.IsUnlock = true;
  game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  wallet.m_isSpeed = true;
  wallet.m_speedTimer = 1e9;
  for (game::WeaponConfigData& w : game::IdleWeaponManager::GetInstance().GetAllWeaponData())
    if (w.m_typ == game::WeaponType::攻速神器) w.m_curLev = w.GetTopLev();  // the speed weapon at its top
  for (int i = 0; i < 300; ++i) world.Tick(kFrame);  // field full, arrows in flight

  for (auto _ : state) world.Tick(kFrame);

  const auto* field = engine::Object::FindObjectOfType<game::IdleGqManager>();
  state.counters["monsters"] = field ? field->LivingCount() : 0;
  const auto& physics = world.Service<engine::PhysicsWorld>();
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["pairs"] = static_cast<double>(physics.overlappingPairs());
  state.counters["pair_tests"] = static_cast<double>(physics.pairTestsLastStep());
  state.counters["swept"] = static_cast<double>(physics.sweptPairsLastStep());
  state.counters["bow_speed"] = manager.BowSpeed();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FullFieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

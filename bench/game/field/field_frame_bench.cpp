// One frame of the Game scene with a full field (see full_field.h), without drawing.

#include <benchmark/benchmark.h>

#include "bench/game/field/full_field.h"
#include "bench/game/support/game_bench.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/core/game_scene.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_FullFieldFrame(benchmark::State& state) {
  engine::World world;
  // The scratch folder is set before the field is loaded, so the game starts from an empty data
  // folder and leaves real saves alone.
  game_bench::UseScratchStorage("idle_field_bench");
  // LoadFullField loads the scene by name and relies on this registration.
  game::GameScene::Register();
  game_bench::LoadFullField(world);
  const game::IdleManager& manager = game::IdleManager::GetInstance();

  for (auto _ : state) world.Tick(kFrame);

  // The counters are read once after the loop, so they describe the field as the last frame left
  // it and are not averages. They show whether two runs measured a similar load.
  const auto* field = engine::Object::FindObjectOfType<game::IdleGqManager>();
  // A missing manager is reported as 0 monsters.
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

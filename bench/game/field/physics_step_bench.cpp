// The physics step of a full field (see full_field.h): bodies moved, overlaps found, trigger
// calls delivered (the game's hit logic included). The game frames run as usual; only the
// time between the first and the last world system's physics step is counted.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/game/field/full_field.h"
#include "bench/game/support/game_bench.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/core/game_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// Made before the physics service, so its step runs first: notes the start.
struct StepStart final : engine::WorldSystem {
  explicit StepStart(engine::World&) {}
  void FixedStep() override { at = Clock::now(); }
  Clock::time_point at;
};

// Made after the physics service: adds the time since the start.
struct StepEnd final : engine::WorldSystem {
  explicit StepEnd(engine::World& w) : start(w.Service<StepStart>()) {}
  void FixedStep() override {
    seconds += std::chrono::duration<double>(Clock::now() - start.at).count();
    ++steps;
  }
  StepStart& start;
  double seconds = 0.0;
  long steps = 0;
};

void BM_FullFieldPhysicsStep(benchmark::State& state) {
  engine::World world;
  game_bench::UseScratchStorage("idle_physics_bench");
  world.Service<StepStart>();
  game::GameScene::Register();
  game_bench::LoadFullField(world);
  auto& end = world.Service<StepEnd>();
  constexpr float kStep = 0.02f;  // one physics step per frame
  for (auto _ : state) {
    const double before = end.seconds;
    const long stepsBefore = end.steps;
    while (end.steps == stepsBefore) world.Tick(kStep);
    state.SetIterationTime(end.seconds - before);
  }
  const auto& physics = world.Service<engine::PhysicsWorld>();
  state.counters["colliders"] = static_cast<double>(physics.colliderCount());
  state.counters["pairs"] = static_cast<double>(physics.overlappingPairs());
}
BENCHMARK(BM_FullFieldPhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

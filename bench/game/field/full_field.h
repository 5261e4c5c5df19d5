#pragma once
// A full battle field for the benchmarks: the Game scene (already registered) loaded, 20
// monsters that outlive the run, all seven arrow kinds unlocked and the bow at its top speed
// (the speed boost on, the speed weapon at its top level), run until arrows are in flight.

namespace engine {
class World;
}

namespace game_bench {

void LoadFullField(engine::World& world);

}  // namespace game_bench

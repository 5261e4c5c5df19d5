#pragma once
// What the game's benchmarks share: each run works in scratch data folders of its own, removed
// when the run ends, and the game's info log stays quiet unless the run is given --verbose.

#include <string>

namespace game_bench {

// Points the game at the project's assets and at a new, empty scratch data folder whose name
// starts with `name`; returns the folder (with a trailing '/').
std::string UseScratchStorage(const std::string& name);

}  // namespace game_bench

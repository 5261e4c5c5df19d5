#pragma once
// The battle's one door to randomness: uniform integers from the engine's injectable source,
// so tests can script every roll. Main thread.

#include <functional>

namespace game {

// A uniform integer in [min, max); min when min >= max.
[[nodiscard]] int RandomRange(int min, int max);

// Replaces the source of RandomRange (empty restores the default); the function gets the
// bounds and returns a value in them.
void SetRandomSource(std::function<int(int, int)> source);

}  // namespace game

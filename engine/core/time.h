#pragma once
// Frame clocks of the current world, like the usual engines' static Time. The world's loop
// sets them (never game code, except timeScale). Main thread only.
//
// "Real" time here is the sum of the unscaled frame times the loop was given: a headless run
// as fast as possible therefore stays deterministic; a loop paced to real time matches the
// wall clock.

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kDefaultFixedDeltaTime = 0.02f;

  // Game frame time: unscaledDeltaTime × timeScale (fixedDeltaTime inside FixedUpdate and
  // physics steps).
  [[nodiscard]] static float deltaTime();
  // Real frame time.
  [[nodiscard]] static float unscaledDeltaTime();
  // Game time since start (sum of game frame times), and as a double.
  [[nodiscard]] static float time();
  [[nodiscard]] static double timeAsDouble();
  [[nodiscard]] static float unscaledTime();
  [[nodiscard]] static double unscaledTimeAsDouble();
  [[nodiscard]] static float realtimeSinceStartup();
  // Frames begun so far (1 during the first frame).
  [[nodiscard]] static std::int64_t frameCount();
  [[nodiscard]] static float timeScale();
  // Negative values are taken as 0.
  static void SetTimeScale(float scale);
  [[nodiscard]] static float fixedDeltaTime();
  // Game time of the current physics step.
  [[nodiscard]] static float fixedTime();
  // True while FixedUpdate / physics run.
  [[nodiscard]] static bool inFixedTimeStep();
};

}  // namespace engine

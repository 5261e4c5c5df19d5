#pragma once
// The headless backend: owns a World and runs its frames with a fixed frame time, as fast as
// possible (deterministic; the default) or paced to real time. No window, no drawing; tests
// drive input through the game's own API between frames. The frame order is World::Tick's
// (engine/core/world.h). Main thread only.

#include <cstdint>
#include <functional>

#include "engine/core/world.h"

namespace engine {

class HeadlessLoop {
 public:
  struct Options {
    float frameSeconds = 1.0f / 60.0f;
    // Sleep so that frames follow the wall clock (for watching a run); off: as fast as possible.
    bool pacedToRealTime = false;
  };

  HeadlessLoop() : HeadlessLoop(Options{}) {}
  explicit HeadlessLoop(Options options);

  [[nodiscard]] World& world() { return world_; }
  [[nodiscard]] const Options& options() const { return options_; }
  // Values of 0 or less (or NaN) are refused and keep the current frame time.
  void SetFrameSeconds(float seconds);
  void SetPaced(bool paced) { options_.pacedToRealTime = paced; }

  // Runs `frames` frames (none for 0 or less).
  void Step(int frames = 1);
  // Runs as many frames as needed for `seconds` of real (unscaled) frame time: ceil(seconds /
  // frameSeconds), with a small tolerance so 1.0 s at 1/60 s is 60 frames.
  void RunFor(double seconds);
  // Runs frames until `done()` holds (checked before each frame) or `maxFrames` have run.
  // Returns the number of frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames);
  [[nodiscard]] std::int64_t framesRun() const { return framesRun_; }

 private:
  void OneFrame();

  Options options_;
  World world_;
  std::int64_t framesRun_ = 0;
};

}  // namespace engine

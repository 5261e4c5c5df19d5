/*
 * Drives the world one tick at a time; Step, RunFor and RunUntil differ only in how they decide
 * the number of OneFrame calls.
 */
#include "engine/backend/headless/headless_loop.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

HeadlessLoop::HeadlessLoop(Options options) : options_(options) { SetFrameSeconds(options.frameSeconds); }

void HeadlessLoop::SetFrameSeconds(float seconds) {
  if (seconds > 0.0f) {
    // The constructor has already stored its option, so an invalid starting value reaches the
    // branch below and becomes 1/60.
    options_.frameSeconds = seconds;
  } else if (!(options_.frameSeconds > 0.0f)) {
    options_.frameSeconds = 1.0f / 60.0f;
  }
}

void HeadlessLoop::OneFrame() {
  using Clock = std::chrono::steady_clock;
  const auto begin = Clock::now();
  world_.Tick(options_.frameSeconds);
  ++framesRun_;
  if (options_.pacedToRealTime) {
    const auto target =
        begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.frameSeconds));
    std::this_thread::sleep_until(target);
  }
}

void HeadlessLoop::Step(int frames) {
  for (int i = 0; i < frames; ++i) OneFrame();
}

void HeadlessLoop::RunFor(double seconds) {
  if (!(seconds > 0.0)) return;
  // A quotient of 60.00001 from rounding gives 60 frames, not 61, while 60.5 still gives 61.
  const double frames = std::ceil(seconds / options_.frameSeconds - 1e-4);
  const auto n = static_cast<std::int64_t>(frames);
  for (std::int64_t i = 0; i < n; ++i) OneFrame();
}

int HeadlessLoop::RunUntil(const std::function<bool()>& done, int maxFrames) {
  int n = 0;
  // An empty `done` runs all maxFrames; a condition already true runs none.
  while (n < maxFrames && !(done && done())) {
    OneFrame();
    ++n;
  }
  return n;
}

}  // namespace engine

#pragma once
// Routines that wait: C++20 coroutines run by the world, one step per resume.
//
//   engine::Routine Blink(float period) {
//     for (;;) { Toggle(); co_await engine::WaitForSeconds{period}; }
//   }
//   StartCoroutine(Blink(0.5f));   // from a component
//
// Every wait resumes in a later frame than the one it began in (in the routine phase, after
// Update). Main thread only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Resume after this much game time (scaled by Time::timeScale).
struct WaitForSeconds {
  float seconds = 0.0f;
};
// Resume after this much real (unscaled) time.
struct WaitForSecondsRealtime {
  float seconds = 0.0f;
};
// Resume in the next frame.
struct NextFrame {};
// Resume in the first later frame in which the predicate holds.
struct WaitUntil {
  std::function<bool()> predicate;
};

namespace detail {
enum class WaitKind : std::uint8_t { None, Frame, GameTime, RealTime, Predicate };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0.0;      // game or real time to reach
  std::int64_t frame = 0;  // frame the wait began in
  std::function<bool()> predicate;
};

// Whether wait `w` is over, given the clocks.
[[nodiscard]] inline bool WaitIsOver(const RoutineWait& w, double gameTime, double realTime, std::int64_t frame) {
  constexpr double kEps = 1e-6;  // float frame times summed in double
  switch (w.kind) {
    case WaitKind::None: return true;
    case WaitKind::Frame: return frame > w.frame;
    case WaitKind::GameTime: return frame > w.frame && gameTime + kEps >= w.until;
    case WaitKind::RealTime: return frame > w.frame && realTime + kEps >= w.until;
    case WaitKind::Predicate: return frame > w.frame && (!w.predicate || w.predicate());
  }
  return true;
}
}  // namespace detail

// The return type of a routine. Move-only; owns the coroutine frame.
class Routine {
 public:
  struct promise_type {
    detail::RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame w);
    std::suspend_always await_transform(WaitUntil w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool valid() const { return static_cast<bool>(h_); }
  [[nodiscard]] bool done() const { return !h_ || h_.done(); }
  // Runs up to the next wait; rethrows what the routine threw.
  void Resume();
  // Whether the current wait is over, given the clocks.
  [[nodiscard]] bool Ready(double gameTime, double realTime, std::int64_t frame) const;
  // The current wait; null when done.
  [[nodiscard]] const detail::RoutineWait* currentWait() const { return done() ? nullptr : &h_.promise().wait; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Names a running routine of a component; 0 is "none".
struct RoutineHandle {
  std::uint64_t id = 0;
  [[nodiscard]] bool valid() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine

#pragma once
// Tweens: move (local or world position) or scale an object to a target over a duration,
// with an easing curve and a completion callback. Run by the world after routines each frame;
// killed with their object. Main thread only.
//
//   Tween::LocalMoveY(text, 2.0f, 0.35f);
//   Tween::Scale(text, Vector3::one(), 0.35f).OnComplete([t = Ref(text)] { Object::Destroy(t.get()); });

#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace engine {

class GameObject;

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InOutQuad, InOutSine };

// Value of the easing curve at t in [0, 1].
[[nodiscard]] inline float Evaluate(Ease ease, float t) {
  t = math::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(math::kPi * t));
  }
  return t;
}

namespace detail {
struct TweenState;
enum class TweenKind : std::uint8_t;
}  // namespace detail

// Handle to a running tween; chain settings right after creating it. Calls on a handle whose
// tween is finished or killed, or made in a world that is not the current one, do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  // Default is Ease::OutQuad (the usual tween library's default).
  TweenHandle& SetEase(Ease ease);
  // Real time instead of game time.
  TweenHandle& SetUnscaled(bool unscaled = true);
  // Runs once, after the final value is set. Not run when the tween is killed.
  TweenHandle& OnComplete(std::function<void()> fn);
  void Kill();
  [[nodiscard]] bool active() const;

 private:
  friend class Tween;
  explicit TweenHandle(std::uint64_t id) : id_(id) {}
  // The tween in the current world; null once it has been dropped.
  [[nodiscard]] detail::TweenState* state() const;
  std::uint64_t id_ = 0;
};

class Tween {
 public:
  // The start value is read now; the end value is reached exactly when `duration` has passed
  // (a duration of 0 or less finishes in the next tween phase).
  static TweenHandle LocalMove(GameObject& obj, Vector3 target, float duration);
  static TweenHandle LocalMoveY(GameObject& obj, float targetY, float duration);
  static TweenHandle Move(GameObject& obj, Vector3 worldTarget, float duration);
  static TweenHandle Scale(GameObject& obj, Vector3 targetLocalScale, float duration);
  // Kills every tween of the object (no completion callbacks). Returns how many.
  static int Kill(GameObject& obj);
  [[nodiscard]] static int ActiveCount();

 private:
  static TweenHandle Start(GameObject& obj, detail::TweenKind kind, Vector3 from, Vector3 to, float duration);
};

}  // namespace engine

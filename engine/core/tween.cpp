/*
 * Tweens are records in the current world's list, and a TweenHandle holds just an id that is
 * looked up on each call. Setters on a handle whose record is gone therefore do nothing and still
 * chain. Killing marks a record finished and drops its callback but leaves it in the list, so
 * counts must skip finished entries.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include "engine/core/detail/tasks.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Starts at 1 because 0 means no tween. Ids only grow and records are appended, which keeps the
// list sorted for the binary search in state().
std::uint64_t g_nextTweenId = 1;
}

detail::TweenState* TweenHandle::state() const {
  World* w = World::CurrentOrNull();
  if (!w || id_ == 0) return nullptr;
  auto& tweens = w->tweens_;
  auto it = std::lower_bound(tweens.begin(), tweens.end(), id_,
                             [](const detail::TweenState& s, std::uint64_t id) { return s.id < id; });
  // The search finds the first id not below the wanted one, so equality must be checked: with ids
  // 3, 5 and 8, looking for 6 lands on 8 and gives null.
  return it != tweens.end() && it->id == id_ ? &*it : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* s = state()) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
  if (auto* s = state()) s->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  // A finished tween refuses a new callback, so a killed one cannot regain it.
  if (auto* s = state(); s && !s->finished) s->onComplete = std::move(fn);
  return *this;
}

void TweenHandle::Kill() {
  if (auto* s = state()) {
    s->finished = true;
    s->onComplete = nullptr;
  }
}

bool TweenHandle::active() const {
  const auto* s = state();
  return s && !s->finished && s->target;
}

TweenHandle Tween::LocalMove(GameObject& obj, Vector3 target, float duration) {
  return Start(obj, detail::TweenKind::LocalMove, obj.transform().localPosition(), target, duration);
}

TweenHandle Tween::LocalMoveY(GameObject& obj, float targetY, float duration) {
  Vector3 from = obj.transform().localPosition();
  Vector3 to = from;
  // Only y differs between the ends: from (1, 2, 3) with target 5, the end is (1, 5, 3).
  to.y = targetY;
  return Start(obj, detail::TweenKind::LocalMoveY, from, to, duration);
}

TweenHandle Tween::Move(GameObject& obj, Vector3 worldTarget, float duration) {
  return Start(obj, detail::TweenKind::Move, obj.transform().position(), worldTarget, duration);
}

TweenHandle Tween::Scale(GameObject& obj, Vector3 targetLocalScale, float duration) {
  return Start(obj, detail::TweenKind::Scale, obj.transform().localScale(), targetLocalScale, duration);
}

int Tween::Kill(GameObject& obj) {
  int n = 0;
  for (auto& s : World::Current().tweens_) {
    // Already finished records are skipped, so the result counts only tweens stopped by this call.
    if (s.targetRaw == &obj && !s.finished) {
      s.finished = true;
      s.onComplete = nullptr;
      ++n;
    }
  }
  return n;
}

int Tween::ActiveCount() {
  int n = 0;
  for (auto& s : World::Current().tweens_)
    if (!s.finished && s.target) ++n;
  return n;
}

TweenHandle Tween::Start(GameObject& obj, detail::TweenKind kind, Vector3 from, Vector3 to, float duration) {
  detail::TweenState& s = World::Current().tweens_.emplace_back();
  s.id = g_nextTweenId++;
  s.target.Reset(&obj);
  s.targetRaw = &obj;
  s.kind = kind;
  s.from = from;
  s.to = to;
  s.duration = duration;
  return TweenHandle(s.id);
}

}  // namespace engine

/*
 * Moves a clip's playback time forward and delivers the events it crosses to the components of the
 * same object. Enabling registers an animator with the world's AnimatorSystem, whose AnimationStep
 * calls Advance with the scaled frame time. Advance stores the new time_ and then passes the
 * crossed names to Fire, so callbacks already see the new position.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

void Animator::AddClip(AnimationClip clip) {
  // Advance collects names in list order, so the list must be in time order; the stable sort keeps
  // events with equal times as given.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name == clip.name) {
      // Replacing in place keeps the index, so current_ stays valid.
      clips_[i] = std::move(clip);
      return;
    }
  }
  clips_.push_back(std::move(clip));
  if (current_ < 0) {
    current_ = 0;
    time_ = 0.0;
    playing_ = true;
  }
}

bool Animator::Play(std::string_view clipName, float startSeconds) {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name == clipName) {
      current_ = static_cast<int>(i);
      // The inner max keeps the upper bound from falling below 0 for a negative length, which
      // std::clamp does not allow.
      time_ = std::clamp(startSeconds, 0.0f, std::max(0.0f, clips_[i].length));
      playing_ = true;
      return true;
    }
  }
  Debug::LogWarning("Animator: no clip named \"" + std::string(clipName) + "\"");
  return false;
}

const AnimationClip* Animator::currentClip() const {
  return current_ >= 0 ? &clips_[static_cast<std::size_t>(current_)] : nullptr;
}

float Animator::normalizedTime() const {
  const AnimationClip* c = currentClip();
  return c && c->length > 0.0f ? static_cast<float>(time_ / c->length) : 0.0f;
}

void Animator::Advance(float seconds) {
  if (!isPlaying() || !(seconds > 0.0f)) return;
  const std::size_t clipIndex = static_cast<std::size_t>(current_);
  const float length = clips_[clipIndex].length;
  if (!(length > 0.0f)) return;
  Ref<Animator> self(this);
  int fired = 0;
  double p = time_;
  double remaining = seconds;
  // Copy names first: a callback may change clips. An Advance from a callback gets its own list.
  std::vector<std::string> names = std::move(spareNames_);
  // Each pass stops at the clip's end. For a looping clip of length 1 at time 0.75, advancing 0.5
  // covers [0.75, 1), wraps, then covers [0, 0.25).
  while (remaining > 1e-9 && self && playing_ && current_ == static_cast<int>(clipIndex)) {
    const double end = std::min<double>(length, p + remaining);
    names.clear();
    for (const AnimationEvent& e : clips_[clipIndex].events) {
      // An event at or past the length fires only through this case; in a looping clip it never
      // fires.
      const bool atEnd = !clips_[clipIndex].loop && end >= length && e.time >= length;
      if ((e.time >= p && e.time < end) || (atEnd && e.time >= p)) names.push_back(e.name);
    }
    remaining -= end - p;
    p = end;
    if (p >= length) {
      if (clips_[clipIndex].loop) {
        p = 0.0;
      } else {
        p = length;
        playing_ = false;
      }
    }
    time_ = p;
    for (const std::string& n : names) {
      if (++fired > kMaxEventsPerFrame) {
        Debug::LogWarning("Animator: too many events in one frame; the rest are skipped");
        return;
      }
      Fire(n);
      if (!self) return;
    }
  }
  names.clear();
  spareNames_ = std::move(names);
}

void Animator::Fire(const std::string& eventName) {
  GameObject& go = gameObject();
  Ref<GameObject> alive(go);
  for (std::size_t i = 0; i < go.componentCount() && alive; ++i) {
    Component* c = go.GetComponentAt(i);
    if (c && c->isActiveAndEnabled()) c->OnAnimationEvent(eventName);
  }
}

void Animator::OnEnable() { World::Current().Service<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() {
  if (auto* s = World::Current().FindService<AnimatorSystem>()) s->Remove(*this);
}

void AnimatorSystem::Add(Animator& a) {
  if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end()) animators_.push_back(&a);
}

void AnimatorSystem::Remove(Animator& a) { std::erase(animators_, &a); }

void AnimatorSystem::AnimationStep() {
  const float dt = Time::deltaTime();
  std::vector<Ref<Animator>> batch = std::move(spare_);
  // Callbacks may enable or disable animators and so change animators_; the step walks a copy,
  // whose Refs let it skip destroyed ones.
  batch.assign(animators_.begin(), animators_.end());
  for (auto& a : batch)
    if (a) a->Advance(dt * a->speed());
  batch.clear();
  spare_ = std::move(batch);
}

}  // namespace engine

#pragma once
// Animator: plays one clip at a time (looping or once) at a playback speed, and calls
// OnAnimationEvent(name) on the components of its object when playback crosses an event's
// time (the bow's release point). Advanced by the world's AnimatorSystem in the frame's
// animation phase, by Time::deltaTime() × speed. Main thread only.
//
// An event at time t fires when playback moves from p to q with p <= t < q (for a clip that
// plays once, an event at its very end fires when the end is reached). A long frame that spans
// several loops fires every crossing, in order, up to kMaxEventsPerFrame.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

struct AnimationEvent {
  float time = 0.0f;  // seconds from the clip's start
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds at speed 1
  bool loop = true;
  std::vector<AnimationEvent> events;
};

class Animator final : public Behaviour<Animator> {
 public:
  static constexpr int kMaxEventsPerFrame = 1000;

  // Adds or replaces a clip by name; the first clip added starts playing.
  void AddClip(AnimationClip clip);
  // Starts a clip from `startSeconds`. False (nothing changes) for an unknown name.
  bool Play(std::string_view clipName, float startSeconds = 0.0f);
  void Stop() { playing_ = false; }

  // Playback speed; negative values are taken as 0.
  [[nodiscard]] float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }
  [[nodiscard]] bool isPlaying() const { return playing_ && current_ >= 0; }
  [[nodiscard]] const AnimationClip* currentClip() const;
  // Seconds into the current clip, and as a fraction of its length.
  [[nodiscard]] float time() const { return static_cast<float>(time_); }
  [[nodiscard]] float normalizedTime() const;

  // Moves playback by `seconds` of clip time (speed already applied) and fires the events
  // crossed. The animation phase calls it; tests and tools may too.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fire(const std::string& eventName);

  std::vector<AnimationClip> clips_;
  int current_ = -1;
  double time_ = 0.0;  // double, so that summed float frame times cannot fire an event twice
  float speed_ = 1.0f;
  bool playing_ = false;
  std::vector<std::string> spareNames_;  // the last Advance's event list, kept for its capacity
};

// Advances every enabled animator of the world once per frame.
class AnimatorSystem final : public WorldSystem {
 public:
  explicit AnimatorSystem(World&) {}
  void Add(Animator& a);
  void Remove(Animator& a);
  void AnimationStep() override;

 private:
  std::vector<Animator*> animators_;
  std::vector<Ref<Animator>> spare_;  // the last step's batch, kept for its capacity
};

}  // namespace engine

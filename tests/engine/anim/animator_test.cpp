/*
 * Drives an Animator through World::Tick and records the animation events it sends to a behaviour
 * on the same object. Each frame covers the stretch of clip time from its start up to, but not
 * including, its end, so an event lying on a border fires in the later frame. The expected frame
 * numbers follow from that rule. Objects are created without naming a world, so each test makes
 * its World first.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// `events` and `frames` grow together: entry i of one belongs to entry i of the other. frameCount
// is 1 during the first tick.
struct Bow : Behaviour<Bow> {
  std::vector<std::string> events;
  std::vector<std::int64_t> frames;
  void OnAnimationEvent(std::string_view name) override {
    events.emplace_back(name);
    frames.push_back(Time::frameCount());
  }
};

// A looping clip of 1 s with one event at its middle.
AnimationClip ShotClip() { return {"shoot", 1.0f, true, {{0.5f, "release"}}}; }

// The unnamed World parameter obliges the caller to have a world, as Create takes none.
Animator& MakeBow(World&, float speed) {
  GameObject& go = GameObject::Create("bow");
  go.AddComponent<Bow>();
  auto& anim = go.AddComponent<Animator>();
  anim.AddClip(ShotClip());
  anim.SetSpeed(speed);
  return anim;
}

TEST(Animator, FiresTheReleaseEventOncePerLoopAtSpeedOne) {
  World world;
  Animator& anim = MakeBow(world, 1.0f);
  auto& bow = *anim.GetComponent<Bow>();
  // 0.125 is exact in binary, so the borders are too. Four ticks end at 0.5 without firing; the
  // fifth covers 0.5 to 0.625 and fires. A loop is 8 ticks, hence 5, 13, 21.
  for (int i = 0; i < 24; ++i) world.Tick(0.125f);                // 3 seconds
  EXPECT_EQ(bow.frames, (std::vector<std::int64_t>{5, 13, 21}));  // frames covering 0.5, 1.5, 2.5
  EXPECT_EQ(bow.events, (std::vector<std::string>{"release", "release", "release"}));
}

TEST(Animator, SpeedTwoFiresTwiceAsOften) {
  World world;
  Animator& anim = MakeBow(world, 2.0f);
  auto& bow = *anim.GetComponent<Bow>();
  for (int i = 0; i < 24; ++i) world.Tick(0.125f);
  // Each tick now covers 0.25 s of clip: two reach 0.5, the third fires, and a loop takes 4 ticks.
  EXPECT_EQ(bow.frames, (std::vector<std::int64_t>{3, 7, 11, 15, 19, 23}));
}

TEST(Animator, RoundedFrameTimesNeverFireAnEventTwice) {
  World world;
  Animator& anim = MakeBow(world, 1.0f);
  auto& bow = *anim.GetComponent<Bow>();
  for (int i = 0; i < 600; ++i) world.Tick(1.0f / 60.0f);  // 10 s in frames that do not add up exactly
  EXPECT_EQ(bow.events.size(), 10u);
}

TEST(Animator, OneLongFrameFiresEveryCrossing) {
  World world;
  Animator& anim = MakeBow(world, 2.0f);
  auto& bow = *anim.GetComponent<Bow>();
  // The long step reaches the animator whole, and each loop inside it delivers its own event
  // instead of one for the frame.
  world.Tick(2.0f);  // 4 s of clip time: 4 loops
  EXPECT_EQ(bow.events.size(), 4u);
  EXPECT_NEAR(anim.time(), 0.0f, 1e-4f);
}

TEST(Animator, EventAtTheStartFiresOnTheFirstFrameAndTimeScaleStopsIt) {
  World world;
  GameObject& go = GameObject::Create("pet");
  auto& bow = go.AddComponent<Bow>();
  auto& anim = go.AddComponent<Animator>();
  anim.AddClip({"attack", 0.5f, true, {{0.0f, "begin"}, {0.25f, "hit"}}});
  world.Tick(0.125f);
  EXPECT_EQ(bow.events, (std::vector<std::string>{"begin"}));
  // At scale 0 a frame covers no clip time, so nothing fires in ten ticks and the clip stays at
  // 0.125.
  Time::SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) world.Tick(0.125f);
  EXPECT_EQ(bow.events.size(), 1u);
  Time::SetTimeScale(1.0f);
  for (int i = 0; i < 3; ++i) world.Tick(0.125f);  // 0.125 -> 0.5 wraps to 0
  // "hit" at 0.25 fires in the second of these ticks. The third ends on the wrap to 0, but "begin"
  // waits for the next frame, which starts there.
  EXPECT_EQ(bow.events, (std::vector<std::string>{"begin", "hit"}));
  world.Tick(0.125f);
  EXPECT_EQ(bow.events, (std::vector<std::string>{"begin", "hit", "begin"}));
}

TEST(Animator, ClipPlayedOnceStopsAtItsEndAfterTheLastEvent) {
  World world;
  GameObject& go = GameObject::Create("fx");
  auto& bow = go.AddComponent<Bow>();
  auto& anim = go.AddComponent<Animator>();
  // The event sits on the clip's very end, which no later frame will cover. A clip that does not
  // loop has to include its end, and in 1 s of ticks may fire it only once.
  anim.AddClip({"burst", 0.5f, false, {{0.5f, "end"}}});
  for (int i = 0; i < 10; ++i) world.Tick(0.1f);
  EXPECT_EQ(bow.events, (std::vector<std::string>{"end"}));
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.0f);
}

TEST(Animator, InactiveAnimatorDoesNotAdvance) {
  World world;
  Animator& anim = MakeBow(world, 1.0f);
  auto& bow = *anim.GetComponent<Bow>();
  anim.gameObject().SetActive(false);
  for (int i = 0; i < 20; ++i) world.Tick(0.1f);
  EXPECT_TRUE(bow.events.empty());
  EXPECT_FLOAT_EQ(anim.time(), 0.0f);
  // Play reports whether the clip exists, and does so on an inactive object as well.
  EXPECT_FALSE(anim.Play("missing"));
  EXPECT_TRUE(anim.Play("shoot", 0.5f));
}

}  // namespace
}  // namespace engine

/*
 * Steps a world without a window and checks how frame counts, game time and physics steps relate.
 * HeadlessLoop owns the world, so each test builds the loop before it creates objects. Time comes
 * from the set frame length, not from the clock, so the counts are exact.
 */
#include "engine/backend/headless/headless_loop.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Counts the per-frame and the physics callbacks apart, since they run at different rates.
struct Counter : Behaviour<Counter> {
  int updates = 0;
  int fixed = 0;
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixed; }
};

TEST(HeadlessLoop, StepsFramesOfTheFixedFrameTime) {
  HeadlessLoop loop;
  auto& c = GameObject::Create("c").AddComponent<Counter>();
  loop.Step(3);
  EXPECT_EQ(loop.framesRun(), 3);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_EQ(c.updates, 3);  // created before frame 1: Start and Update from frame 1 on
  EXPECT_NEAR(Time::time(), 0.05f, 1e-6f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);
}

TEST(HeadlessLoop, RunForRunsWholeFramesForTheSeconds) {
  HeadlessLoop loop;
  auto& c = GameObject::Create("c").AddComponent<Counter>();
  loop.RunFor(1.0);
  EXPECT_EQ(loop.framesRun(), 60);
  // Physics keeps its own step: 1 s / 0.02 s = 50, against 60 frames.
  EXPECT_EQ(c.fixed, 50);  // 1 s of 0.02 s physics steps
  loop.RunFor(0.01);       // less than a frame still runs one
  EXPECT_EQ(loop.framesRun(), 61);
  loop.RunFor(0.0);
  EXPECT_EQ(loop.framesRun(), 61);
}

TEST(HeadlessLoop, FrameTimeCanBeChangedButNotToNothing) {
  HeadlessLoop loop(HeadlessLoop::Options{0.1f, false});
  // Zero and negative lengths are ignored. The 0.1 s from the options stays in force, so ten
  // frames make 1.0 s.
  loop.SetFrameSeconds(0.0f);
  loop.SetFrameSeconds(-1.0f);
  loop.Step(10);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);
  loop.SetFrameSeconds(0.5f);
  loop.Step(1);
  EXPECT_NEAR(Time::time(), 1.5f, 1e-5f);
}

TEST(HeadlessLoop, RunUntilStopsWhenDoneOrAtTheLimit) {
  HeadlessLoop loop;
  GameObject& arrow = GameObject::Create("arrow");
  arrow.AddComponent<SphereCollider>().isTrigger = true;
  // At 30 units a second the arrow covers the 6 units in 0.2 s, or 12 frames, which leaves room
  // under the limit of 20.
  arrow.AddComponent<Rigidbody>().velocity = {0, 0, 30};
  struct Target : Behaviour<Target> {
    bool hit = false;
    // The trigger flag is on the arrow, yet the monster's behaviour is told of the contact as
    // well.
    void OnTriggerEnter(Collider&) override { hit = true; }
  };
  GameObject& monster = GameObject::Create("monster");
  monster.transform().SetPosition({0, 0, 6});
  monster.AddComponent<BoxCollider>();
  auto& t = monster.AddComponent<Target>();
  const int frames = loop.RunUntil([&t] { return t.hit; }, 600);
  EXPECT_TRUE(t.hit);
  EXPECT_LT(frames, 20);
  // A condition that stays false returns the limit itself, so the result alone does not tell a
  // success in the last frame from giving up.
  EXPECT_EQ(loop.RunUntil([] { return false; }, 5), 5);
}

TEST(HeadlessLoop, PacedLoopStillRunsTheSameFrames) {
  // Pacing is on here, and 1 ms frames keep the waiting short. Time still advances by the set
  // frame length, 3 * 0.001 s.
  HeadlessLoop loop(HeadlessLoop::Options{0.001f, true});
  loop.Step(3);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_NEAR(Time::unscaledTime(), 0.003f, 1e-6f);
}

}  // namespace
}  // namespace engine

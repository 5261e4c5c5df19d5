/*
 * Drives three movement components through a world frame by frame: one walks an object around a
 * ring of points, one circles the origin, and one grows a slider while turning its object towards
 * another. The walker builds its path in Start, during the first tick, so its settings have to be
 * made between AddComponent and that tick. A tick of zero length runs Start without moving
 * anything, which gives the tests a known starting position.
 */
#include "infra/rotate.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "infra/look_camaer.h"
#include "infra/move_rotate.h"

namespace infra {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

TEST(Rotate, BuildsItsPathAtStartAndStandsOnTheStartPoint) {
  World world;
  GameObject& go = GameObject::Create("walker");
  Rotate& r = go.AddComponent<Rotate>();
  r.edges = 100;
  r.radius = 2.0f;
  r.time = 10.0f;
  r.centerPoint = {1, 0, 1};
  r.startIndex = 3;
  r.isClockwise = true;
  world.Tick(0.0f);  // Start runs; a zero frame moves nothing
  // The limited edge count is written back to the field, so it no longer reads 100.
  EXPECT_EQ(r.edges, 90);
  ASSERT_EQ(r.movePath.size(), 90u);
  EXPECT_EQ(r.from(), 3);
  EXPECT_EQ(r.to(), 2);
  EXPECT_FLOAT_EQ(r.speed(), 2.0f * 6.2831855f / 10.0f);
  EXPECT_TRUE(engine::ApproxEqual(go.transform().localPosition(), r.movePath[3]));
}

TEST(Rotate, TwoEdgesWhenAskedForOne) {
  World world;
  Rotate& r = GameObject::Create("walker").AddComponent<Rotate>();
  r.edges = 1;
  r.radius = 1.0f;
  world.Tick(0.0f);
  EXPECT_EQ(r.movePath.size(), 2u);
}

TEST(Rotate, WalksLegsAtItsSpeedAndTurnsAtEachPoint) {
  World world;
  GameObject& go = GameObject::Create("walker");
  Rotate& r = go.AddComponent<Rotate>();
  r.edges = 4;  // points at 0, 90, 180, 270 degrees
  r.radius = 1.0f;
  // The lap time equals the circumference of a circle of radius 1, which makes the speed 1.
  r.time = 6.2831855f;  // one unit per second
  r.startIndex = 3;     // counter-clockwise from the last point: leg 3 -> 0
  world.Tick(0.0f);
  ASSERT_EQ(r.from(), 3);
  ASSERT_EQ(r.to(), 0);
  const float speed = r.speed();
  ASSERT_GT(speed, 0.0f);
  // The straight distance between points 90 degrees apart on a unit circle, about 1.414, so half a
  // leg takes about 0.707 s.
  const float leg = engine::Vector3::Distance(r.movePath[3], r.movePath[0]);
  // Half a leg: half way between point 3 and point 0.
  world.Tick(0.5f * leg / speed);
  EXPECT_TRUE(engine::ApproxEqual(go.transform().localPosition(), (r.movePath[3] + r.movePath[0]) * 0.5f, 1e-3f));
  // The rest of the leg lands on point 0 without passing it.
  world.Tick(leg / speed);
  // The frame was long enough for a whole leg but only half remained. The surplus is dropped, not
  // carried into the next leg.
  EXPECT_TRUE(engine::ApproxEqual(go.transform().localPosition(), r.movePath[0], 1e-4f));
  EXPECT_EQ(r.to(), 0);
  // The next frame notices the reached point and heads for point 1.
  world.Tick(0.01f);
  EXPECT_EQ(r.from(), 0);
  EXPECT_EQ(r.to(), 1);
}

TEST(Rotate, MovesWithRealTimeUnlessToldToUseGameTime) {
  World world;
  GameObject& a = GameObject::Create("real");
  GameObject& b = GameObject::Create("game");
  for (GameObject* go : {&a, &b}) {
    Rotate& r = go->AddComponent<Rotate>();
    r.radius = 5.0f;
    r.time = 10.0f;
    // True only for the first object, so the two walkers differ in nothing but their clock.
    r.ingoreTimeScale = go == &a;
  }
  world.Tick(0.0f);
  const Vector3 a0 = a.transform().localPosition();
  const Vector3 b0 = b.transform().localPosition();
  // Stops game time while real time goes on: in the next 0.1 s frame only the first walker moves.
  engine::Time::SetTimeScale(0.0f);
  world.Tick(0.1f);
  EXPECT_FALSE(a.transform().localPosition() == a0);
  EXPECT_TRUE(b.transform().localPosition() == b0);
  // Restores normal speed, so the setting cannot carry over into a later test.
  engine::Time::SetTimeScale(1.0f);
}

TEST(MoveRotate, CirclesTheOriginInTheHorizontalPlane) {
  World world;
  GameObject& go = GameObject::Create("circler");
  go.transform().SetPosition({0, 3, 0});
  MoveRotate& m = go.AddComponent<MoveRotate>();  // Awake: placed at (x, y, 5) = (0, 0, 5)
  EXPECT_TRUE(go.transform().position() == Vector3(0, 0, 5));
  EXPECT_FLOAT_EQ(m.w, 0.3f);
  m.r = 2.0f;
  m.speed = 1.0f;
  // One frame of 0.5 s at speed 1 takes the angle from 0.3 to 0.8, which puts x at 2 cos 0.8,
  // about 1.39, and z at 2 sin 0.8, about 1.43.
  world.Tick(0.5f);
  EXPECT_FLOAT_EQ(m.w, 0.8f);
  const Vector3 p = go.transform().position();
  EXPECT_FLOAT_EQ(p.x, std::cos(0.8f) * 2.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  EXPECT_FLOAT_EQ(p.z, std::sin(0.8f) * 2.0f);
}

TEST(LookCamaer, GrowsItsSliderInAndFacesTheForwardObject) {
  World world;
  GameObject& bill = GameObject::Create("bill");
  // Kept inactive so that Awake waits until the slider is assigned, because Awake already sets the
  // slider's scale to zero.
  bill.SetActive(false);
  GameObject& slider = GameObject::Create("slider", &bill.transform());
  LookCamaer& look = bill.AddComponent<LookCamaer>();
  look.m_slider = &slider;
  bill.SetActive(true);  // Awake
  EXPECT_TRUE(slider.transform().localScale() == Vector3::zero());
  // This object appears only after Awake has run, so the component has to find it by name in a
  // later frame.
  GameObject& target = GameObject::Create(LookCamaer::kForwardName);
  target.transform().SetPosition({5, 0, 0});
  // Runs 0.8 s, enough for the slider to reach full size.
  for (int i = 0; i < 40; ++i) world.Tick(0.02f);
  EXPECT_TRUE(engine::ApproxEqual(slider.transform().localScale(), Vector3::one()));
  EXPECT_TRUE(engine::ApproxEqual(bill.transform().forward(), Vector3(1, 0, 0)));
}

}  // namespace
}  // namespace infra

/*
 * Checks vector and quaternion operations against results that can be worked out by hand, with
 * angles in degrees. Results that pass through trigonometry are compared with ApproxEqual or
 * EXPECT_NEAR, while exact equality is kept for fallbacks on zero input and for simple steps along
 * one axis.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Quaternion, EulerRotatesZThenXThenY) {
  // 90 about z turns right to up; then 90 about x turns up to forward... check a known vector.
  const Quaternion q = Quaternion::Euler(90, 90, 0);
  // Pitch down 90 then yaw 90: forward goes to -y (down).
  EXPECT_TRUE(ApproxEqual(q * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(ApproxEqual(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(ApproxEqual(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // The {90, 30, 0} case sits at gimbal lock, where yaw and roll turn about the same axis and
  // several angle triples give one rotation. The loop therefore compares rebuilt rotations, not
  // angles.
  const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 0}, {90, 30, 0}};
  for (Vector3 e : cases) {
    const Quaternion q = Quaternion::Euler(e);
    EXPECT_TRUE(ApproxEqual(Quaternion::Euler(q.eulerAngles()), q)) << e.x << " " << e.y << " " << e.z;
  }
  EXPECT_TRUE(ApproxEqual(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpRight) {
  // {0, -1, 0} is parallel to world up, so the right axis cannot come from a cross product with up
  // and needs another choice.
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, -1, 0}, {-3, 0.5f, 2}};
  for (Vector3 d : dirs) {
    const Quaternion q = Quaternion::LookRotation(d);
    EXPECT_TRUE(ApproxEqual(q * Vector3::forward(), d.normalized())) << d.x << " " << d.y << " " << d.z;
  }
  const Quaternion level = Quaternion::LookRotation({1, 0, 1});
  EXPECT_NEAR(Vector3::Dot(level * Vector3::right(), Vector3::up()), 0.0f, 1e-5f);
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, AngleAndInverse) {
  const Quaternion a = Quaternion::Euler(0, 30, 0);
  const Quaternion b = Quaternion::Euler(0, 100, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 70.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(a, a), 0.0f, 1e-3f);
  EXPECT_TRUE(ApproxEqual(Quaternion::Inverse(a) * (a * Vector3{1, 2, 3}), {1, 2, 3}));
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 3), (Vector3{3, 0, 0}));
  // The target is 1 away and the step is 3, so the result stops on the target itself.
  EXPECT_EQ(Vector3::MoveTowards(Vector3{0, 0, 0}, Vector3{1, 0, 0}, 3), (Vector3{1, 0, 0}));
  EXPECT_EQ((Vector3{0, 0, 0}.normalized()), Vector3::zero());
  EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::forward()), 90.0f, 1e-4f);
}

}  // namespace
}  // namespace engine

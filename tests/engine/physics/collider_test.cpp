/*
 * Places spheres and boxes in a fresh World and asks Overlaps about them directly, with no tick in
 * between, so the shapes must follow transform and field changes at once. Two helpers create a new
 * object per call and hand back a reference to its collider; the tests pass these straight to
 * Overlaps or keep them to change scale or centre and ask again.
 */
#include "engine/physics/collider.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

SphereCollider& Sphere(Vector3 at, float radius) {
  auto& s = GameObject::Create("s").AddComponent<SphereCollider>();
  s.transform().SetPosition(at);
  s.radius = radius;
  return s;
}

BoxCollider& Box(Vector3 at, Vector3 size, Vector3 euler = {}) {
  auto& b = GameObject::Create("b").AddComponent<BoxCollider>();
  b.transform().SetPosition(at);
  b.transform().SetEulerAngles(euler);
  b.size = size;
  return b;
}

TEST(Collider, SpheresOverlapUpToTouching) {
  World world;
  auto& a = Sphere({0, 0, 0}, 1);
  EXPECT_TRUE(Overlaps(a, Sphere({2, 0, 0}, 1)));  // touching
  EXPECT_FALSE(Overlaps(a, Sphere({2.01f, 0, 0}, 1)));
  EXPECT_TRUE(Overlaps(a, Sphere({0.5f, 0.5f, 0}, 0.1f)));
}

TEST(Collider, WorldShapeFollowsScaleAndCenter) {
  World world;
  auto& a = Sphere({0, 0, 0}, 0.5f);
  a.transform().SetLocalScale({1, 4, 1});  // the largest axis scales the radius
  EXPECT_FLOAT_EQ(a.worldRadius(), 2.0f);
  // Its left edge is at x = 2.5, clear of the scaled radius 2; once a's centre moves to x = 1, a
  // reaches 3 and the two overlap.
  auto& b = Sphere({3.5f, 0, 0}, 1);
  EXPECT_FALSE(Overlaps(a, b));
  a.center = {1, 0, 0};
  EXPECT_TRUE(ApproxEqual(a.worldCenter(), {1, 0, 0}));
  EXPECT_TRUE(Overlaps(a, b));
}

TEST(Collider, SphereAgainstBoxUsesTheClosestPointOfTheRotatedBox) {
  World world;
  auto& box = Box({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(Overlaps(Sphere({1.9f, 0, 0}, 1), box));
  // The corner (1, 1) is 0.8 away on both axes, about 1.13 in all, so comparing each axis alone
  // with the radius would wrongly report a hit.
  EXPECT_FALSE(Overlaps(Sphere({1.8f, 1.8f, 0}, 1), box));  // near the corner: outside
  auto& turned = Box({0, 0, 0}, {2, 2, 2}, {0, 0, 45});
  EXPECT_TRUE(Overlaps(Sphere({1.8f, 0, 0}, 0.5f), turned));  // the corner now reaches x = 1.41
  EXPECT_FALSE(Overlaps(Sphere({2.0f, 0, 0}, 0.5f), turned));
}

TEST(Collider, BoxesUseSeparatingAxes) {
  World world;
  auto& a = Box({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(Overlaps(a, Box({1.9f, 0, 0}, {2, 2, 2})));
  EXPECT_FALSE(Overlaps(a, Box({2.1f, 0, 0}, {2, 2, 2})));
  // Turned 45 degrees its corner reaches 1.41 from its centre: it touches at 2.3 but not at 2.5.
  EXPECT_TRUE(Overlaps(a, Box({2.3f, 0, 0}, {2, 2, 2}, {0, 0, 45})));
  EXPECT_FALSE(Overlaps(a, Box({2.5f, 0, 0}, {2, 2, 2}, {0, 0, 45})));
  auto& scaled = Box({3, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(Overlaps(a, scaled));
  scaled.transform().SetLocalScale({5, 1, 1});  // now spans x 0.5 .. 5.5
  EXPECT_TRUE(Overlaps(a, scaled));
}

}  // namespace
}  // namespace engine

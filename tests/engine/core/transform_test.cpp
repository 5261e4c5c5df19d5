/*
 * Checks that local placement, hierarchy and cached world placement agree. World values come from
 * combining a transform's local position, rotation and scale with those of its parents, and
 * setting a world value works back to the local one. Reparenting also changes the scene's root
 * count and the active state of components. Each test opens with its own World, which holds the
 * objects it creates.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

TEST(Transform, WorldPlacementGoesThroughParents) {
  World world;
  GameObject& parent = GameObject::Create("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = GameObject::Create("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});
  // Local forward (0,0,1) scaled by 2, turned 90 degrees about y to +x.
  EXPECT_TRUE(ApproxEqual(child.transform().position(), {12, 0, 0}));
  EXPECT_TRUE(ApproxEqual(child.transform().forward(), Vector3::right()));
  EXPECT_TRUE(ApproxEqual(child.transform().lossyScale(), {2, 2, 2}));

  child.transform().SetPosition({10, 4, 0});
  // The world offset from the parent is (0, 4, 0). The turn about y leaves it as it is, and
  // dividing by the scale of 2 gives (0, 2, 0).
  EXPECT_TRUE(ApproxEqual(child.transform().localPosition(), {0, 2, 0}));
  // Back through the parent: (12, 0, 0) less (10, 0, 0) is (2, 0, 0), the inverse turn makes it
  // (0, 0, 2), and halving gives (0, 0, 1).
  EXPECT_TRUE(ApproxEqual(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));

  child.transform().SetRotation(Quaternion::identity());
  EXPECT_TRUE(ApproxEqual(child.transform().rotation(), Quaternion::identity()));
  // To reach world identity the child must undo the parent's 90 degree yaw, and -90 reads back as
  // 270.
  EXPECT_TRUE(ApproxEqual(child.transform().localEulerAngles(), {0, 270, 0}));
}

TEST(Transform, LookAtTurnsForwardTowardsThePoint) {
  World world;
  GameObject& go = GameObject::Create("bow");
  go.transform().SetPosition({1, 0, 1});
  go.transform().LookAt(Vector3{1, 0, 11});
  EXPECT_TRUE(ApproxEqual(go.transform().forward(), Vector3::forward()));
  go.transform().LookAt(Vector3{-9, 0, 1});
  EXPECT_TRUE(ApproxEqual(go.transform().forward(), Vector3::left()));
  go.transform().LookAt(Vector3{1, 5, 1});  // straight up still gives a valid rotation
  EXPECT_TRUE(ApproxEqual(go.transform().forward(), Vector3::up()));
  const Quaternion before = go.transform().rotation();
  go.transform().LookAt(go.transform().position());  // own position: unchanged
  EXPECT_EQ(go.transform().rotation(), before);

  GameObject& target = GameObject::Create("target");
  target.transform().SetPosition({4, 0, 5});
  go.transform().LookAt(target.transform());
  // The offset from (1, 0, 1) to (4, 0, 5) is (3, 0, 4), of length 5, so forward becomes (0.6, 0,
  // 0.8).
  EXPECT_TRUE(ApproxEqual(go.transform().forward(), Vector3{3, 0, 4}.normalized()));
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalOnRequest) {
  World world;
  GameObject& a = GameObject::Create("a");
  a.transform().SetPosition({5, 0, 0});
  GameObject& b = GameObject::Create("b");
  b.transform().SetPosition({7, 0, 0});
  // By default the world position is kept: 7 less the parent's 5 leaves a local 2.
  EXPECT_TRUE(b.transform().SetParent(&a.transform()));
  EXPECT_TRUE(ApproxEqual(b.transform().position(), {7, 0, 0}));
  EXPECT_TRUE(ApproxEqual(b.transform().localPosition(), {2, 0, 0}));
  EXPECT_EQ(world.activeScene().rootCount(), 1u);
  // With false the local numbers are kept instead. The local (2, 0, 0) is now read from the world
  // origin, so the object jumps from x = 7 to x = 2.
  EXPECT_TRUE(b.transform().SetParent(nullptr, false));
  EXPECT_TRUE(ApproxEqual(b.transform().position(), {2, 0, 0}));
  EXPECT_EQ(world.activeScene().rootCount(), 2u);
}

TEST(Transform, SetParentRefusesCycles) {
  World world;
  LogCapture log;
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b", &a.transform());
  // Parenting to a descendant would close a loop and a walk up the parents would not end, so the
  // call returns false and leaves the hierarchy alone.
  EXPECT_FALSE(a.transform().SetParent(&b.transform()));
  EXPECT_FALSE(a.transform().SetParent(&a.transform()));
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot go under itself"));
}

TEST(Transform, ReparentingUnderAnInactiveParentDisablesComponents) {
  World world;
  struct Flag : Behaviour<Flag> {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  GameObject& off = GameObject::Create("off");
  off.SetActive(false);
  GameObject& go = GameObject::Create("go");
  auto& f = go.AddComponent<Flag>();
  go.transform().SetParent(&off.transform());
  EXPECT_EQ(f.disables, 1);
  EXPECT_FALSE(f.isActiveAndEnabled());
  go.transform().SetParent(nullptr);
  // One enable came from AddComponent on an active object and the second from leaving the inactive
  // parent.
  EXPECT_EQ(f.enables, 2);
}

TEST(Transform, FindFollowsAChildPath) {
  World world;
  GameObject& root = GameObject::Create("root");
  GameObject& a = GameObject::Create("a", &root.transform());
  GameObject& b = GameObject::Create("b", &a.transform());
  b.SetActive(false);
  EXPECT_EQ(root.transform().Find("a/b"), &b.transform());  // inactive children count
  EXPECT_EQ(root.transform().Find("a"), &a.transform());
  EXPECT_EQ(root.transform().Find("b"), nullptr);  // not a direct child
  EXPECT_EQ(root.transform().Find("a/x"), nullptr);
  EXPECT_EQ(root.transform().GetChild(0), &a.transform());
  EXPECT_EQ(root.transform().GetChild(1), nullptr);
  EXPECT_EQ(b.transform().root().gameObject().name(), "root");
  EXPECT_TRUE(b.transform().IsChildOf(root.transform()));
}

TEST(Transform, RotateTurnsInLocalOrWorldSpace) {
  World world;
  GameObject& go = GameObject::Create("go");
  go.transform().SetEulerAngles({0, 90, 0});
  go.transform().Rotate({-90, 0, 0});  // pitch up about its own x axis
  // After the yaw, forward lies along world +x. A turn about the world x axis would leave it
  // there, so reaching up shows that the turn was local.
  EXPECT_TRUE(ApproxEqual(go.transform().forward(), Vector3::up()));
  go.transform().SetEulerAngles({0, 0, 0});
  go.transform().Rotate({0, 90, 0}, false);
  EXPECT_TRUE(ApproxEqual(go.transform().forward(), Vector3::right()));
}

// The cached world placement of a grandchild after each kind of change up its chain, against
// the chain walked afresh (TransformPoint is never cached).
TEST(Transform, CachedWorldPlacementFollowsEveryChangeUpTheChain) {
  World world;
  GameObject& root = GameObject::Create("root");
  GameObject& mid = GameObject::Create("mid", &root.transform());
  GameObject& leaf = GameObject::Create("leaf", &mid.transform());
  GameObject& other = GameObject::Create("other");
  other.transform().SetPosition({-3, 1, 2});
  leaf.transform().SetLocalPosition({0, 0, 1});
  Transform& t = leaf.transform();
  // The changes build on each other and run in this order. The last one brings mid back under
  // root, which the check after the loop depends on.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root moves",
       [&] {
         root.transform().SetPosition({4, 0, 0});
       }},
      {"root turns",
       [&] {
         root.transform().Rotate({0, 30, 0});
       }},
      {"root scales",
       [&] {
         root.transform().SetLocalScale({2, 2, 2});
       }},
      {"mid moves",
       [&] {
         mid.transform().SetLocalPosition({0, 1, 0});
       }},
      {"mid turns",
       [&] {
         mid.transform().SetRotation(Quaternion::Euler({0, 90, 0}));
       }},
      {"leaf moves",
       [&] {
         t.Translate({1, 0, 0});
       }},
      {"mid changes parent", [&] { mid.transform().SetParent(&other.transform()); }},
      {"mid changes parent, local kept", [&] { mid.transform().SetParent(&root.transform(), false); }},
  };
  for (const auto& [what, change] : changes) {
    // The version is noted and the position read before the change, so a cached value exists that
    // would show up as stale if the change failed to reach it.
    const std::uint64_t before = t.placementVersion();
    (void)t.position();
    change();
    EXPECT_NE(t.placementVersion(), before) << what;
    EXPECT_EQ(t.position(), t.parent()->TransformPoint(t.localPosition())) << what;
    Quaternion q = t.localRotation();
    Vector3 s = t.localScale();
    // The walk multiplies parent rotations in from the left, nearest parent first. The comparison
    // below is exact, so grouping the products differently could fail on rounding alone.
    for (const Transform* p = t.parent(); p; p = p->parent()) {
      q = p->localRotation() * q;
      s = Vector3::Scale(p->localScale(), s);
    }
    EXPECT_EQ(t.rotation(), q) << what;
    EXPECT_EQ(t.lossyScale(), s) << what;
  }
  const std::uint64_t still = t.placementVersion();
  other.transform().SetPosition({9, 9, 9});  // no longer up the chain
  EXPECT_EQ(t.placementVersion(), still);
}

}  // namespace
}  // namespace engine

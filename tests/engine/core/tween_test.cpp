/*
 * Steps tweens through World::Tick and checks the values they write, when their completions run
 * and how they end. A tween starts from the object's current value and can be adjusted through the
 * handle that its factory call returns. It ends by reaching its target, which calls OnComplete, or
 * by a kill or the loss of its object, which does not.
 */
#include "engine/core/tween.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

TEST(Tween, MovesAndScalesToTheTargetThenCallsOnComplete) {
  World world;
  GameObject& text = GameObject::Create("damage");
  text.transform().SetLocalPosition({0, -5, 0});
  text.transform().SetLocalScale({0.1f, 0.1f, 0.1f});
  int moved = 0, scaled = 0;
  Tween::LocalMoveY(text, 2.0f, 0.35f).OnComplete([&moved] { ++moved; });
  Tween::Scale(text, Vector3::one(), 0.35f).SetEase(Ease::Linear).OnComplete([&scaled] { ++scaled; });
  world.Tick(0.175f);
  // Half of 0.35 s has passed, so the linear scale is 0.1 + 0.9 * 0.5 = 0.55.
  EXPECT_TRUE(ApproxEqual(text.transform().localScale(), Vector3{0.55f, 0.55f, 0.55f}));
  // The linear midpoint is -1.5, while OutQuad has covered 0.75 of the 7 units and stands near
  // 0.25.
  EXPECT_GT(text.transform().localPosition().y, -5.0f + 7.0f * 0.5f);  // OutQuad is ahead of linear
  EXPECT_EQ(moved + scaled, 0);
  int frames = 1;
  while (scaled == 0 && frames < 100) {
    world.Tick(1.0f / 60.0f);
    ++frames;
  }
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(scaled, 1);
  // Steps of 1/60 s do not land on 0.35 s, yet the comparison is exact, because the last step
  // writes the target itself.
  EXPECT_EQ(text.transform().localPosition(), (Vector3{0, 2, 0}));
  EXPECT_EQ(text.transform().localScale(), Vector3::one());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  world.Tick(0.1f);
  EXPECT_EQ(scaled, 1);
}

TEST(Tween, CompletionCanDestroyTheObject) {
  World world;
  GameObject& go = GameObject::Create("num");
  Ref<GameObject> ref(go);
  Tween::Scale(go, Vector3::one(), 0.1f).OnComplete([ref] { Object::Destroy(ref.get()); });
  for (int i = 0; i < 10; ++i) world.Tick(0.05f);
  EXPECT_FALSE(ref);
}

TEST(Tween, WorldMoveReachesTheWorldTargetUnderAParent) {
  World world;
  GameObject& parent = GameObject::Create("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = GameObject::Create("c", &parent.transform());
  Tween::Move(child, {0, 0, 0}, 0.2f);
  world.Tick(0.1f);
  EXPECT_TRUE(ApproxEqual(child.transform().position(), {2.5f, 0, 0}));  // OutQuad at half time: 0.75
  world.Tick(0.1f);
  EXPECT_TRUE(ApproxEqual(child.transform().position(), {0, 0, 0}));
  // World 0 is 10 below the parent's x, and its scale of 2 makes that -5 in local units.
  EXPECT_TRUE(ApproxEqual(child.transform().localPosition(), {-5, 0, 0}));
}

TEST(Tween, IsKilledWithItsObjectOrOnRequest) {
  World world;
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  bool aDone = false, bDone = false;
  Tween::Scale(a, {2, 2, 2}, 1.0f).OnComplete([&aDone] { aDone = true; });
  TweenHandle hb = Tween::LocalMove(b, {1, 1, 1}, 1.0f).OnComplete([&bDone] { bDone = true; });
  world.Tick(0.1f);
  Object::DestroyImmediate(a);
  hb.Kill();
  EXPECT_FALSE(hb.active());
  for (int i = 0; i < 20; ++i) world.Tick(0.1f);
  EXPECT_FALSE(aDone);
  EXPECT_FALSE(bDone);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// A handle names its own tween while others finish and while completions add new ones.
TEST(Tween, HandleNamesItsTweenAsOthersComeAndGo) {
  World world;
  GameObject& a = GameObject::Create("a");
  GameObject& b = GameObject::Create("b");
  std::vector<GameObject*> extra;
  for (int i = 0; i < 40; ++i) extra.push_back(&GameObject::Create("x"));
  int added = 0;
  TweenHandle shortOne = Tween::LocalMove(a, {1, 0, 0}, 0.1f).OnComplete([&] {
    for (GameObject* x : extra) Tween::Scale(*x, {2, 2, 2}, 1.0f);
    added = Tween::ActiveCount();
  });
  TweenHandle longOne = Tween::LocalMove(b, {1, 0, 0}, 1.0f);
  world.Tick(0.1f);
  // The count is the 40 new tweens plus longOne, so shortOne has stopped counting by the time its
  // completion runs.
  EXPECT_EQ(added, 41);
  EXPECT_FALSE(shortOne.active());
  EXPECT_TRUE(longOne.active());
  bool lateDone = false;
  shortOne.OnComplete([&lateDone] { lateDone = true; });  // finished: ignored
  longOne.SetEase(Ease::Linear);
  world.Tick(0.4f);
  // The new ease applies to the whole elapsed time: 0.1 + 0.4 of 1 s gives 0.5, although the first
  // 0.1 s ran on the default curve.
  EXPECT_NEAR(b.transform().localPosition().x, 0.5f, 1e-5f);
  longOne.Kill();
  EXPECT_EQ(Tween::ActiveCount(), 40);
  for (int i = 0; i < 10; ++i) world.Tick(0.1f);
  EXPECT_FALSE(lateDone);
  // Killing leaves the object where the last step put it.
  EXPECT_NEAR(b.transform().localPosition().x, 0.5f, 1e-5f);
}

TEST(Tween, UnscaledTweenRunsWhileGameTimeStands) {
  World world;
  GameObject& go = GameObject::Create("ui");
  Time::SetTimeScale(0.0f);
  Tween::LocalMove(go, {0, 1, 0}, 0.2f).SetUnscaled();
  GameObject& frozen = GameObject::Create("frozen");
  Tween::LocalMove(frozen, {0, 1, 0}, 0.2f);
  // Three ticks give 0.3 s of unscaled time, enough for the 0.2 s tween, and no game time for the
  // other one.
  for (int i = 0; i < 3; ++i) world.Tick(0.1f);
  EXPECT_EQ(go.transform().localPosition(), (Vector3{0, 1, 0}));
  EXPECT_EQ(frozen.transform().localPosition(), Vector3::zero());
}

TEST(Tween, EasingCurvesStartAtZeroAndEndAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InOutSine}) {
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(e, 2.0f), 1.0f, 1e-6f);  // clamped
  }
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
}

}  // namespace
}  // namespace engine

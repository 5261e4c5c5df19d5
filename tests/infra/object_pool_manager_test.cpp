/*
 * Checks pools that hand out copies of a template and take them back for reuse, reached by name
 * through one manager. A copy leaves through GetObject, active, and comes back through
 * RemoveObject or when its lifetime ends, inactive and queued; a later GetObject takes the oldest
 * living one from the queue. The fixture prepares the manager and an "arrows" pool in a fresh
 * world, and time moves only when a test ticks that world. Further tests cover the queue limit,
 * objects that die while queued, remembered lookups and teardown.
 */
#include "infra/object_pool_manager.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "infra/object_pool_info.h"

namespace infra {
namespace {

// Adds nothing to its base; its separate type is what lets the tests ask for an existing name as
// the wrong kind of pool.
struct OtherPool : BaseObjectPool {};

// A pool manager in a fresh world, with a projectile template.
class PoolTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the world and the template already exist. The template
  // has to be set here, because a pool without one gives null from GetObject.
  void SetUp() override {
    manager = ObjectPoolManager::Instance();
    ASSERT_NE(manager, nullptr);
    pool = manager->CreatObjectPool<BaseObjectPool>("arrows");
    pool->SetTemplate(&projectile);
  }

  // Runs 0.1 s frames until the game time reaches `seconds`.
  void RunTo(float seconds) {
    // `seconds` is a point in game time, not a duration: RunTo(2.4f) after RunTo(1.2f) runs about
    // 1.2 s more. The small margin keeps rounding in the summed 0.1 s steps from adding a frame,
    // and the guard ends the loop if time does not advance.
    for (int guard = 0; guard < 10000 && engine::Time::time() + 1e-4f < seconds; ++guard) world.Tick(0.1f);
  }

  // Declared before the template so that it is built first and destroyed last.
  engine::World world;
  engine::GameObject& projectile = engine::GameObject::CreateTemplate("projectile");
  ObjectPoolManager* manager = nullptr;
  BaseObjectPool* pool = nullptr;
};

TEST_F(PoolTest, SameNameGivesTheSamePoolWithOneChildObject) {
  EXPECT_EQ(manager->CreatObjectPool<BaseObjectPool>("arrows"), pool);
  EXPECT_EQ(manager->GetPoolCount(), 1);
  ASSERT_NE(manager->AllPool(), nullptr);
  EXPECT_EQ(manager->AllPool()->name(), "AllPool");
  ASSERT_EQ(manager->AllPool()->transform().childCount(), 1u);
  EXPECT_EQ(manager->AllPool()->transform().GetChild(0)->gameObject().name(), "arrows");
  EXPECT_EQ(pool->PoolObject(), &manager->AllPool()->transform().GetChild(0)->gameObject());

  manager->CreatObjectPool<BaseObjectPool>("effects");
  EXPECT_EQ(manager->GetPoolCount(), 2);
  EXPECT_EQ(manager->AllPool()->transform().childCount(), 2u);
}

TEST_F(PoolTest, ExistingPoolOfAnotherTypeIsRefused) {
  // The capture has to exist before the call whose error it looks for.
  engine::LogCapture log;
  EXPECT_EQ(manager->CreatObjectPool<OtherPool>("arrows"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "arrows"));
  EXPECT_EQ(manager->GetPoolCount(), 1);
}

TEST_F(PoolTest, UnknownPoolNamesDoNothing) {
  EXPECT_EQ(manager->GetObject("nothing", {}, 0.0f), nullptr);
  auto& loose = engine::GameObject::Create("loose");
  // For an unknown pool the object is left as it was, neither hidden nor destroyed.
  manager->RemoveObject("nothing", &loose);
  EXPECT_TRUE(loose.activeSelf());
}

TEST_F(PoolTest, NegativeLifetimeGivesNullAndChangesNothing) {
  // Counted beforehand, so that a copy made and then abandoned would show up as a difference.
  const std::size_t objects = world.objectCount();
  EXPECT_EQ(manager->GetObject("arrows", {}, -1.0f), nullptr);
  EXPECT_EQ(world.objectCount(), objects);
}

TEST_F(PoolTest, LifetimeZeroGivesAnActiveCopyThatStaysOut) {
  engine::GameObject* obj = manager->GetObject("arrows", {1.0f, 2.0f, 3.0f}, 0.0f);
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(obj->transform().parent(), &pool->PoolObject()->transform());
  EXPECT_FLOAT_EQ(obj->transform().position().y, 2.0f);
  ObjectPoolInfo* info = obj->GetComponent<ObjectPoolInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->poolName, "arrows");
  // Zero means no timed return, not an immediate one: at ten seconds the copy is still active and
  // nothing is queued.
  RunTo(10.0f);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(pool->QueueCount(), 0u);
}

TEST_F(PoolTest, PositiveLifetimeReturnsTheObjectByItself) {
  engine::Ref<engine::GameObject> obj = manager->GetObject("arrows", {}, 1.0f);
  ASSERT_TRUE(obj);
  RunTo(0.9f);
  EXPECT_TRUE(obj->activeSelf());
  RunTo(1.2f);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(pool->QueueCount(), 1u);

  // Handed out again with lifetime 0: the earlier lifetime still returns it.
  EXPECT_EQ(manager->GetObject("arrows", {}, 0.0f), obj.get());
  EXPECT_TRUE(obj->activeSelf());
  // The second activation happens at about 1.2 s and the old delay of 1 s still applies, so the
  // return is due near 2.2 s: the object is out at 2.1 and back by 2.4.
  RunTo(2.1f);
  EXPECT_TRUE(obj->activeSelf());
  RunTo(2.4f);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(PoolTest, TheDelayIsTheOneFixedAtTheFirstActivation) {
  engine::Ref<engine::GameObject> obj = manager->GetObject("arrows", {}, 1.0f);
  RunTo(1.2f);
  ASSERT_FALSE(obj->activeSelf());
  // Asking for 5 s has no effect on a reused object, since it keeps the 1 s from its first
  // activation.
  EXPECT_EQ(manager->GetObject("arrows", {}, 5.0f), obj.get());
  RunTo(2.4f);  // back after 1 s, not 5
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_FLOAT_EQ(obj->GetComponent<ObjectPoolInfo>()->WaitTime(), 1.0f);
}

TEST_F(PoolTest, FirstActivationWithoutLifetimeMakesLaterReturnsTakeOneFrame) {
  engine::Ref<engine::GameObject> obj = manager->GetObject("arrows", {}, 0.0f);
  manager->RemoveObject("arrows", obj.get());
  // The object was first activated with lifetime 0, so the 3 s asked for here are not waited out:
  // two frames of 0.1 s are enough to bring it back.
  EXPECT_EQ(manager->GetObject("arrows", {}, 3.0f), obj.get());
  world.Tick(0.1f);
  world.Tick(0.1f);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(PoolTest, ReturningTwiceQueuesOnce) {
  engine::GameObject* obj = manager->GetObject("arrows", {}, 0.0f);
  manager->RemoveObject("arrows", obj);
  // A second queue entry would let two later callers receive the same object, so this return must
  // change nothing.
  manager->RemoveObject("arrows", obj);
  EXPECT_EQ(pool->QueueCount(), 1u);
  EXPECT_EQ(manager->GetObject("arrows", {}, 0.0f), obj);
  EXPECT_EQ(pool->QueueCount(), 0u);
}

TEST_F(PoolTest, KeepsElevenReturnedObjectsAndDestroysTheTwelfth) {
  // Unlike raw pointers, these references can be tested after the object is gone, which is how the
  // loss of the twelfth is seen.
  std::vector<engine::Ref<engine::GameObject>> out;
  for (int i = 0; i < 12; ++i) out.emplace_back(manager->GetObject("arrows", {}, 0.0f));
  for (auto& obj : out) manager->RemoveObject("arrows", obj.get());
  // Runs a frame so that the destruction has taken effect before the references are tested.
  world.Tick(0.1f);
  EXPECT_EQ(pool->QueueCount(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(out[i]) << i;
  EXPECT_FALSE(out[11]);
  // The oldest returned object comes out first.
  EXPECT_EQ(manager->GetObject("arrows", {}, 0.0f), out[0].get());
}

TEST_F(PoolTest, MaxCountLimitsTheQueue) {
  // A limit of 1 keeps two objects. The first return meets an empty queue and the second meets one
  // waiting object, and both are kept; the third meets two, which is over the limit, and is
  // destroyed.
  pool->SetMaxCount(1);
  std::vector<engine::Ref<engine::GameObject>> out;
  for (int i = 0; i < 3; ++i) out.emplace_back(manager->GetObject("arrows", {}, 0.0f));
  for (auto& obj : out) manager->RemoveObject("arrows", obj.get());
  world.Tick(0.1f);
  EXPECT_EQ(pool->QueueCount(), 2u);
  EXPECT_FALSE(out[2]);
}

TEST_F(PoolTest, WaitingObjectsDestroyedElsewhereAreSkipped) {
  engine::GameObject* first = manager->GetObject("arrows", {}, 0.0f);
  engine::GameObject* second = manager->GetObject("arrows", {}, 0.0f);
  manager->RemoveObject("arrows", first);
  manager->RemoveObject("arrows", second);
  // This object is at the head of the queue, so the next request has to pass over a dead entry and
  // still reach the second object instead of giving null or a new copy.
  engine::Object::DestroyImmediate(first);
  EXPECT_EQ(manager->GetObject("arrows", {}, 0.0f), second);
}

TEST_F(PoolTest, DeadWaitingObjectsDoNotCountTowardsMaxCount) {
  pool->SetMaxCount(1);
  std::vector<engine::Ref<engine::GameObject>> out;
  for (int i = 0; i < 3; ++i) out.emplace_back(manager->GetObject("arrows", {}, 0.0f));
  manager->RemoveObject("arrows", out[0].get());
  manager->RemoveObject("arrows", out[1].get());
  engine::Object::DestroyImmediate(out[0].get());
  engine::Object::DestroyImmediate(out[1].get());
  // Two living objects in the queue would have this one destroyed under a limit of 1. Both are
  // dead, so it is kept and is the only one counted.
  manager->RemoveObject("arrows", out[2].get());
  world.Tick(0.1f);
  EXPECT_TRUE(out[2]);
  EXPECT_EQ(pool->QueueCount(), 1u);
}

TEST_F(PoolTest, ARememberedLookupFollowsTheManagersPools) {
  // The slot carries a lookup from one call to the next. Asking it for the same name, a missing
  // name and then another name shows that a remembered pool is given only for the name it belongs
  // to.
  PoolSlot<BaseObjectPool> slot;
  EXPECT_EQ(manager->FindPool("arrows", slot), pool);
  EXPECT_EQ(manager->FindPool("arrows", slot), pool);
  EXPECT_EQ(manager->FindPool("nothing", slot), nullptr);
  BaseObjectPool* effects = manager->CreatObjectPool<BaseObjectPool>("effects");
  EXPECT_EQ(manager->FindPool("effects", slot), effects);
  PoolSlot<OtherPool> other;
  EXPECT_EQ(manager->FindPool("arrows", other), nullptr);  // not that kind

  manager->Destroy();
  // The slot last found "effects", and that pool has just been dropped, so the remembered answer
  // must no longer be used.
  EXPECT_EQ(manager->FindPool("effects", slot), nullptr);
  PoolSlot<BaseObjectPool> made;
  BaseObjectPool* again = manager->CreatObjectPool("effects", made);
  ASSERT_NE(again, nullptr);
  // The older slot has just answered null for this name; it must now find the new pool instead of
  // repeating that.
  EXPECT_EQ(manager->FindPool("effects", slot), again);
  EXPECT_EQ(manager->CreatObjectPool("effects", made), again);
}

TEST_F(PoolTest, PoolWithoutTemplateGivesNullAndLogs) {
  // Creating the pool succeeds without a template; it is the request for an object that fails.
  BaseObjectPool* empty = manager->CreatObjectPool<BaseObjectPool>("empty");
  ASSERT_NE(empty, nullptr);
  engine::LogCapture log;
  EXPECT_EQ(manager->GetObject("empty", {}, 0.0f), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "empty"));
}

TEST_F(PoolTest, PoolsOutliveTheSceneTheyWereMadeIn) {
  engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {});
  engine::Ref<engine::GameObject> child = pool->PoolObject();
  engine::SceneManager::LoadScene("Game");
  // The frame lets the scene change happen before anything is checked.
  world.Tick(0.1f);
  EXPECT_TRUE(child);
  EXPECT_EQ(ObjectPoolManager::Instance(), manager);
  EXPECT_NE(manager->GetObject("arrows", {}, 0.0f), nullptr);
}

TEST_F(PoolTest, DestroyForgetsThePoolsAndRemovesTheRoot) {
  engine::Ref<engine::GameObject> root = manager->AllPool();
  manager->Destroy();
  // The pools are forgotten at once, so the name already gives null here, while the root object is
  // checked only after a frame.
  EXPECT_EQ(manager->GetPoolCount(), 0);
  EXPECT_EQ(manager->GetObject("arrows", {}, 0.0f), nullptr);
  world.Tick(0.1f);
  EXPECT_FALSE(root);
  // A new pool makes a new root.
  ASSERT_NE(manager->CreatObjectPool<BaseObjectPool>("again"), nullptr);
  ASSERT_NE(manager->AllPool(), nullptr);
  EXPECT_EQ(manager->AllPool()->transform().childCount(), 1u);
}

TEST_F(PoolTest, ClearingThePoolKeepsItsObjects) {
  engine::Ref<engine::GameObject> obj = manager->GetObject("arrows", {}, 0.0f);
  manager->RemoveObject("arrows", obj.get());
  pool->Destroy();
  // Any destruction still pending would take effect in this frame, so the check after it shows
  // that emptying the queue left the object alive.
  world.Tick(0.1f);
  EXPECT_TRUE(obj);
  EXPECT_EQ(pool->QueueCount(), 0u);
}

}  // namespace
}  // namespace infra

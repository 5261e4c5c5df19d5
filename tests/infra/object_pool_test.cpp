/*
 * Tests a shared store of queues of inactive copies, keyed by name, whose templates are looked up
 * as "Prefabs/" plus that name. addPools fills a queue, getObject takes from it or makes a copy,
 * recleObject hides an object and queues it, and clearCall drops the queues. The same store serves
 * every test while each test has its own world, so the fixture clears it before and after. A copy
 * comes out inactive, and the caller has to activate it.
 */
#include "infra/object_pool.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace infra {
namespace {

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ObjectPool::getIntance().clearCall(); }
  // Runs while the world member is still alive, so the queued copies are cleared before their
  // world ends.
  void TearDown() override { ObjectPool::getIntance().clearCall(); }

  engine::World world;
  engine::GameObject& arrow = engine::GameObject::CreateTemplate("Prefabs/Arrow");
  ObjectPool& pools = ObjectPool::getIntance();
};

TEST_F(ObjectPoolTest, AddPoolsFillsTheQueueWithInactiveCopies) {
  pools.addPools("Arrow", 3);
  EXPECT_EQ(pools.QueueCount("Arrow"), 3u);
  // The number is a level to fill up to, not an amount to add: with three waiting, asking for two
  // adds none.
  pools.addPools("Arrow", 2);
  EXPECT_EQ(pools.QueueCount("Arrow"), 3u);
  engine::GameObject* obj = pools.getObject("Arrow");
  ASSERT_NE(obj, nullptr);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_FALSE(obj->isTemplate());
  EXPECT_EQ(pools.QueueCount("Arrow"), 2u);
}

TEST_F(ObjectPoolTest, EmptyNameAndMissingTemplateAddNothing) {
  pools.addPools("", 3);
  EXPECT_FALSE(pools.HasQueue(""));
  engine::LogCapture log;
  pools.addPools("Bomb", 2);
  EXPECT_EQ(pools.QueueCount("Bomb"), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefabs/Bomb"));
  EXPECT_EQ(pools.getObject("Bomb"), nullptr);
}

TEST_F(ObjectPoolTest, UnknownNameGivesNull) { EXPECT_EQ(pools.getObject("Arrow"), nullptr); }

TEST_F(ObjectPoolTest, EmptyQueueMakesACopyThatRecyclingQueues) {
  // A count of 0 still makes the name known. That is why getObject creates a copy here, while a
  // name that was never added gives null.
  pools.addPools("Arrow", 0);
  engine::GameObject* fresh = pools.getObject("Arrow");
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->activeSelf());
  EXPECT_EQ(pools.QueueCount("Arrow"), 0u);  // not queued
  fresh->SetActive(true);
  pools.recleObject("Arrow", fresh);
  pools.recleObject("Arrow", fresh);  // a second return is ignored
  EXPECT_FALSE(fresh->activeSelf());
  EXPECT_EQ(pools.QueueCount("Arrow"), 1u);
  EXPECT_EQ(pools.getObject("Arrow"), fresh);
}

TEST_F(ObjectPoolTest, RecyclingUnderANewNameMakesItsQueue) {
  auto& loose = engine::GameObject::Create("loose");
  pools.recleObject("Loose", &loose);
  EXPECT_TRUE(pools.HasQueue("Loose"));
  EXPECT_EQ(pools.getObject("Loose"), &loose);
}

TEST_F(ObjectPoolTest, ClearCallDestroysTheWaitingCopies) {
  pools.addPools("Arrow", 2);
  // Taking a copy out and returning it is the way to get a reference to one that waits in the
  // queue.
  engine::Ref<engine::GameObject> waiting = pools.getObject("Arrow");
  pools.recleObject("Arrow", waiting.get());
  pools.clearCall();
  world.Tick(0.1f);
  EXPECT_FALSE(waiting);
  EXPECT_FALSE(pools.HasQueue("Arrow"));
}

TEST_F(ObjectPoolTest, CopiesGoneWithTheirSceneAreSkipped) {
  pools.addPools("Arrow", 1);
  engine::GameObject* copy = pools.getObject("Arrow");
  pools.recleObject("Arrow", copy);
  engine::Object::DestroyImmediate(copy);
  EXPECT_EQ(pools.QueueCount("Arrow"), 0u);
  // The dead copy no longer counts, so the queue stands at 0 and one new copy is made.
  pools.addPools("Arrow", 1);  // tops the queue up again
  EXPECT_EQ(pools.QueueCount("Arrow"), 1u);
  ASSERT_NE(pools.getObject("Arrow"), nullptr);
}

}  // namespace
}  // namespace infra

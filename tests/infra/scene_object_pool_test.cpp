/*
 * Tests a pool bound to one template, whose copies are roots of the active scene or sit under a
 * parent chosen by the caller. Get places and activates a copy, GetUnder hands one over inactive,
 * and Remove hides a copy, detaches it and queues it for reuse. A lifetime passed to Get brings
 * the copy back by itself. Copies go with their scene, but the pool itself keeps working in the
 * next one.
 */
#include "infra/scene_object_pool.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "infra/object_pool_info.h"
#include "infra/object_pool_manager.h"

namespace infra {
namespace {

class ScenePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A scale other than 1 on the template makes a reused copy that lost its scale differ visibly
    // from a new one.
    projectile.transform().SetLocalScale({2, 2, 2});
    pool = SceneObjectPool::For(projectile, 2);
    ASSERT_NE(pool, nullptr);
  }
  void RunTo(float seconds) {
    // Stops at an absolute game time; the guard limits the number of frames in case time stands
    // still.
    for (int guard = 0; guard < 10000 && engine::Time::time() + 1e-4f < seconds; ++guard) world.Tick(0.1f);
  }

  engine::World world;
  engine::GameObject& projectile = engine::GameObject::CreateTemplate("projectile");
  SceneObjectPool* pool = nullptr;
};

TEST_F(ScenePoolTest, AReusedCopyIsPlacedExactlyAsANewCopyWouldBe) {
  const engine::Vector3 at{1.25f, 0.0f, -3.5f};
  const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 37.0f, 0.0f);
  // This first placement differs from the second in position and in rotation, so anything left
  // over from it would show after reuse.
  engine::GameObject* first = pool->Get({9, 9, 9}, engine::Quaternion::Euler(10, 20, 30), 0.0f);
  ASSERT_NE(first, nullptr);
  pool->Remove(first);
  EXPECT_FALSE(first->activeSelf());
  engine::GameObject* again = pool->Get(at, turn, 0.0f);
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeSelf());
  // A copy made straight from the template serves as the measure. The comparisons that follow
  // allow no tolerance, so a reused copy may not drift even by rounding.
  const engine::GameObject& fresh = engine::GameObject::Instantiate(projectile, at, turn);
  EXPECT_EQ(again->transform().parent(), nullptr);
  EXPECT_EQ(again->scene(), &world.activeScene());
  EXPECT_EQ(again->name(), fresh.name());
  EXPECT_EQ(again->transform().position(), fresh.transform().position());
  EXPECT_EQ(again->transform().rotation(), fresh.transform().rotation());
  EXPECT_EQ(again->transform().lossyScale(), fresh.transform().lossyScale());
}

TEST_F(ScenePoolTest, ACopyTakenBackUnderAParentBecomesARootAndAFullQueueDestroys) {
  engine::GameObject& node = engine::GameObject::Create("node");
  engine::GameObject* number = pool->GetUnder(node.transform());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->transform().parent(), &node.transform());
  EXPECT_FALSE(number->activeSelf());  // the caller places and shows it
  pool->Remove(number);
  EXPECT_EQ(number->transform().parent(), nullptr);
  EXPECT_EQ(pool->GetUnder(node.transform()), number);
  // maxCount 2: three waiting copies are kept, the fourth is destroyed.
  std::vector<engine::Ref<engine::GameObject>> copies;
  // The earlier copy was taken out again just above, so the queue is empty and all four of these
  // are new.
  for (int i = 0; i < 4; ++i) copies.emplace_back(pool->Get({}, 0.0f));
  for (auto& c : copies) pool->Remove(c.get());
  world.Tick(0.1f);
  EXPECT_EQ(pool->QueueCount(), 3u);
  EXPECT_FALSE(copies[3].alive());
}

TEST_F(ScenePoolTest, ALifetimeReturnsEvenTheFirstCopyAndCopiesGoWithTheScene) {
  engine::GameObject* effect = pool->Get({}, 0.5f);
  ASSERT_NE(effect, nullptr);
  EXPECT_FLOAT_EQ(effect->GetComponent<ObjectPoolInfo>()->WaitTime(), 0.5f);
  // The copy went out at time 0 with a delay of 0.5 s, so it is back in the queue well before 0.7
  // s.
  RunTo(0.7f);
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(pool->QueueCount(), 1u);

  engine::SceneManager::RegisterScene("Next", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Next");
  world.Tick(0.1f);
  // The waiting copy belonged to the old scene and ended with it, and dead copies are not counted.
  EXPECT_EQ(pool->QueueCount(), 0u);
  EXPECT_NE(pool->Get({}, 0.0f), nullptr);  // new copies in the new scene
}

TEST_F(ScenePoolTest, ReturnOrDestroyUsesThePoolNamedOnTheObject) {
  engine::GameObject* copy = pool->Get({}, 0.0f);
  // No pool is passed in: it is found through the object itself. The plain object below came from
  // no pool, so the same call destroys it.
  SceneObjectPool::ReturnOrDestroy(*copy);
  EXPECT_EQ(pool->QueueCount(), 1u);
  const engine::Ref<engine::GameObject> plain(engine::GameObject::Create("plain"));
  SceneObjectPool::ReturnOrDestroy(*plain);
  world.Tick(0.1f);
  EXPECT_FALSE(plain.alive());
}

}  // namespace
}  // namespace infra

/*
 * Tests a singleton base whose GetInstance uses a component already present or else creates one on
 * an object that is kept across scenes. Creating calls Initilize, finding does not, and Existing
 * reports the current instance or null. An instance found in an ordinary scene goes with that
 * scene, and the next call then searches again.
 */
#include "infra/singleton_behavior.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace infra {
namespace {

struct Manager : engine::Behaviour<Manager, SingletonBehavior<Manager>> {
  // Lets the tests tell a created instance, which counts 1, from a found one, which stays at 0.
  int initialised = 0;
  void Initilize() override {
    ++initialised;
    // The override replaces the base version, so it has to call it for the base's own step to run.
    SingletonBehavior::Initilize();
  }
};

// Asks for its own instance while being created.
struct Eager : engine::Behaviour<Eager, SingletonBehavior<Eager>> {
  Eager* seenInAwake = nullptr;
  // Runs while GetInstance is still creating the object. If the new instance could not be found
  // yet, this inner call would start creating another.
  void Awake() override { seenInAwake = &GetInstance(); }
};

TEST(SingletonBehavior, ReturnsTheComponentAlreadyInTheScene) {
  engine::World world;
  auto& placed = engine::GameObject::Create("managers").AddComponent<Manager>();
  const std::size_t objects = world.objectCount();
  EXPECT_EQ(&Manager::GetInstance(), &placed);
  EXPECT_EQ(&Manager::Instance(), &placed);
  EXPECT_EQ(world.objectCount(), objects);
  EXPECT_EQ(placed.initialised, 0);  // a found instance is not initialised
  // Finding does not move the object to the kept scene, so it still ends with the scene it was
  // placed in.
  EXPECT_EQ(placed.gameObject().scene(), &world.activeScene());
}

TEST(SingletonBehavior, CreatesOneKeptObjectNamedAfterTheType) {
  engine::World world;
  const std::size_t objects = world.objectCount();
  Manager& created = Manager::GetInstance();
  EXPECT_EQ(world.objectCount(), objects + 1);
  EXPECT_EQ(created.gameObject().name(), "(singleton)Manager");
  EXPECT_EQ(created.initialised, 1);
  EXPECT_EQ(created.gameObject().scene(), &world.keptScene());
  EXPECT_EQ(&Manager::GetInstance(), &created);
  // The second request added nothing: the count is still one above the start.
  EXPECT_EQ(world.objectCount(), objects + 1);
}

TEST(SingletonBehavior, FindsTheNextSceneInstanceAfterASceneChange) {
  engine::World world;
  engine::SceneManager::RegisterScene(
      "Game", [](engine::Scene&) { engine::GameObject::Create("next").AddComponent<Manager>(); });
  // Held by a reference because the scene change destroys it; a raw pointer could not be tested
  // afterwards.
  engine::Ref<Manager> first = &engine::GameObject::Create("first").AddComponent<Manager>();
  EXPECT_EQ(&Manager::GetInstance(), first.get());
  engine::SceneManager::LoadScene("Game");
  world.Tick(0.02f);
  EXPECT_FALSE(first);
  Manager& next = Manager::GetInstance();
  EXPECT_EQ(next.gameObject().name(), "next");
}

TEST(SingletonBehavior, ANewWorldGetsItsOwnInstance) {
  Manager* firstInstance = nullptr;
  {
    engine::World world;
    firstInstance = &Manager::GetInstance();
    EXPECT_EQ(Manager::Existing(), firstInstance);
  }
  // The world has ended, so the stored instance must be gone too. The old address is still in
  // firstInstance but may no longer be followed.
  EXPECT_EQ(Manager::Existing(), nullptr);
  engine::World world;
  Manager& again = Manager::GetInstance();
  EXPECT_EQ(again.gameObject().name(), "(singleton)Manager");
}

TEST(SingletonBehavior, AwakeOfTheNewInstanceSeesItself) {
  engine::World world;
  Eager& eager = Eager::GetInstance();
  EXPECT_EQ(eager.seenInAwake, &eager);
  // The request made inside Awake did not leave a second component behind.
  EXPECT_EQ(engine::Object::CountObjectsOfType<Eager>(), 1u);
}

}  // namespace
}  // namespace infra

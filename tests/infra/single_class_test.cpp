/*
 * Tests a singleton base for components that finds or creates one instance per world and, once
 * that instance has been destroyed, gives null instead of making another. Tests that expect
 * nothing new compare the number of objects before and after the call. The quitting state belongs
 * to a world: a new world starts without it, and making another world current changes the answer.
 */
#include "infra/single_class.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace infra {
namespace {

struct Pooler : engine::Behaviour<Pooler, SingleClass<Pooler>> {};

TEST(SingleClass, CreatesAKeptObjectNamedWithANoBreakSpaceAndTheFullTypeName) {
  engine::World world;
  Pooler* created = Pooler::Instance();
  ASSERT_NE(created, nullptr);
  const std::string& name = created->gameObject().name();
  // The two escaped bytes are the UTF-8 form of a no-break space, so an ordinary space in the name
  // would fail here. Searching backwards from position 0 can match only at the very start.
  EXPECT_EQ(name.rfind("(singleton)\xC2\xA0", 0), 0u) << name;
  // Compilers spell an unnamed namespace differently, so only the outer namespace and the last six
  // characters, "Pooler", are checked.
  EXPECT_NE(name.find("infra::"), std::string::npos) << name;
  EXPECT_EQ(name.substr(name.size() - 6), "Pooler");
  EXPECT_EQ(created->gameObject().scene(), &world.keptScene());
  EXPECT_EQ(Pooler::Instance(), created);
}

TEST(SingleClass, UsesTheFirstOfSeveralExistingOnesAndCreatesNothing) {
  engine::World world;
  auto& first = engine::GameObject::Create("a").AddComponent<Pooler>();
  engine::GameObject::Create("b").AddComponent<Pooler>();
  // Counted after both components are in place, so creating a third would show.
  const std::size_t objects = world.objectCount();
  EXPECT_EQ(Pooler::Instance(), &first);
  EXPECT_EQ(world.objectCount(), objects);
}

TEST(SingleClass, GivesNullAndCreatesNothingOnceTheInstanceIsDestroyed) {
  engine::World world;
  Pooler* created = Pooler::Instance();
  ASSERT_NE(created, nullptr);
  engine::Object::DestroyImmediate(&created->gameObject());
  const std::size_t objects = world.objectCount();
  EXPECT_TRUE(Pooler::applicationIsQuitting());
  // Callers have to be ready for null from here on, since asking again does not bring the instance
  // back.
  EXPECT_EQ(Pooler::Instance(), nullptr);
  EXPECT_EQ(world.objectCount(), objects);
}

TEST(SingleClass, DestroyingAnotherComponentOfTheTypeDoesNotEndTheInstance) {
  engine::World world;
  Pooler* instance = Pooler::Instance();
  // The instance is already settled when this second component appears, so destroying the newcomer
  // must not set the quitting state.
  auto& stray = engine::GameObject::Create("stray").AddComponent<Pooler>();
  engine::Object::DestroyImmediate(&stray.gameObject());
  EXPECT_FALSE(Pooler::applicationIsQuitting());
  EXPECT_EQ(Pooler::Instance(), instance);
}

TEST(SingleClass, SurvivesASceneChange) {
  engine::World world;
  engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {});
  Pooler* instance = Pooler::Instance();
  engine::SceneManager::LoadScene("Game");
  world.Tick(0.02f);
  EXPECT_EQ(Pooler::Instance(), instance);
}

TEST(SingleClass, EachWorldAnswersForItself) {
  engine::World first;
  Pooler* ended = Pooler::Instance();
  engine::Object::DestroyImmediate(&ended->gameObject());  // the first world is quitting
  engine::World second;                                    // now current
  Pooler* other = Pooler::Instance();
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Pooler::Instance(), other);
  first.MakeCurrent();
  // The first world still remembers that its instance ended, even though another world has created
  // one in the meantime.
  EXPECT_EQ(Pooler::Instance(), nullptr);
  second.MakeCurrent();
  EXPECT_EQ(Pooler::Instance(), other);
}

TEST(SingleClass, ANewRunStartsWithoutTheQuittingFlag) {
  {
    engine::World world;
    (void)Pooler::Instance();
  }  // the world's end destroys the instance
  // Ending the first world destroyed its instance, just as an explicit destroy would, and that
  // must not reach this world.
  engine::World world;
  EXPECT_FALSE(Pooler::applicationIsQuitting());
  EXPECT_NE(Pooler::Instance(), nullptr);
}

}  // namespace
}  // namespace infra

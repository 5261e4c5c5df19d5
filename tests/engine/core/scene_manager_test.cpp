/*
 * Checks when a requested scene replaces the active one and which objects outlive the change. A
 * scene is first registered as a name with a builder, LoadScene then notes the request, and a
 * later point in World::Tick destroys the old objects and runs the builder. Kept roots, their
 * children and templates stay alive through this. Journals record the order of callbacks around
 * the switch.
 */
#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

TEST(SceneManager, LoadHappensAtTheEndOfTheFrameAndDestroysTheOldScene) {
  World world;
  auto journal = std::make_shared<Journal>();
  SceneManager::RegisterScene("Game", [journal](Scene& scene) {
    // The new scene is active before its builder runs, so plain GameObject::Create calls inside it
    // land in that scene.
    EXPECT_EQ(&SceneManager::GetActiveScene(), &scene);
    GameObject::Create("manager").AddComponent<Recorder>(journal, "game");
  });
  GameObject& old = GameObject::Create("start");
  old.AddComponent<Recorder>(journal, "start");
  Ref<GameObject> oldRef(old);
  GameObject& kept = GameObject::Create("clock");
  kept.AddComponent<Recorder>(journal, "clock");
  Object::DontDestroyOnLoad(kept);
  Ref<GameObject> keptRef(kept);
  world.Tick(0.02f);
  // Drops the lines of frame 1, leaving the journal to show the load alone.
  journal->clear();

  struct Loader : Behaviour<Loader> {
    bool* stillOld = nullptr;
    void Update() override {
      if (SceneManager::GetActiveScene().name() != "Untitled") return;
      EXPECT_TRUE(SceneManager::LoadScene("Game"));
      *stillOld = SceneManager::GetActiveScene().name() == "Untitled" && GameObject::Find("start");
    }
  };
  bool stillOld = false;
  GameObject::Create("loader").AddComponent<Loader>().stillOld = &stillOld;  // goes with the old scene
  world.Tick(0.02f);  // frame 2: loader starts and asks; the load runs at the end of the frame
  EXPECT_TRUE(stillOld);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  EXPECT_FALSE(oldRef);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(GameObject::Find("clock"), &kept);
  EXPECT_NE(GameObject::Find("manager"), nullptr);
  EXPECT_EQ(GameObject::Find("loader"), nullptr);
  // The old scene is torn down before the new one is built, and "clock" writes nothing because
  // keeping it causes no disable or enable.
  EXPECT_EQ(*journal, (Journal{"start:OnDisable@2", "start:OnDestroy@2", "game:Awake@2", "game:OnEnable@2"}));
  world.Tick(0.02f);
  EXPECT_EQ(journal->back(), "game:Start@3");
}

TEST(SceneManager, LoadAskedBetweenFramesRunsAtTheStartOfTheNextFrame) {
  World world;
  auto journal = std::make_shared<Journal>();
  SceneManager::RegisterScene("Game", [journal](Scene&) { GameObject::Create("m").AddComponent<Recorder>(journal); });
  EXPECT_TRUE(SceneManager::LoadScene("Game"));
  EXPECT_EQ(SceneManager::PendingScene(), "Game");
  world.Tick(0.02f);
  // The frame count is already 1 when the load runs, and the load comes before the Start calls, so
  // the new recorder starts in the same frame.
  EXPECT_EQ(*journal, (Journal{"r:Awake@1", "r:OnEnable@1", "r:Start@1"}));
  EXPECT_EQ(SceneManager::PendingScene(), "");
}

TEST(SceneManager, UnknownSceneIsRefusedAndChangesNothing) {
  World world;
  LogCapture log;
  GameObject& go = GameObject::Create("stay");
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  world.Tick(0.02f);
  EXPECT_EQ(GameObject::Find("stay"), &go);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
}

TEST(SceneManager, DontDestroyOnLoadRefusesChildObjects) {
  World world;
  LogCapture log;
  SceneManager::RegisterScene("Next", [](Scene&) {});
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child", &parent.transform());
  Ref<GameObject> childRef(child);
  // The refused child stays in its scene and goes with it on the next load.
  Object::DontDestroyOnLoad(child);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "root objects"));
  SceneManager::LoadScene("Next");
  world.Tick(0.02f);
  EXPECT_FALSE(childRef);
}

TEST(SceneManager, KeptObjectsAndTemplatesSurviveRepeatedLoads) {
  World world;
  int builds = 0;
  SceneManager::RegisterScene("A", [&builds](Scene&) {
    ++builds;
    GameObject::Create("a-object");
  });
  GameObject& tmpl = GameObject::CreateTemplate("bullet");
  Ref<GameObject> tmplRef(tmpl);
  GameObject& kept = GameObject::Create("kept");
  GameObject& keptChild = GameObject::Create("child", &kept.transform());
  Object::DontDestroyOnLoad(kept);
  Ref<GameObject> childRef(keptChild);
  for (int i = 0; i < 3; ++i) {
    SceneManager::LoadScene("A");
    world.Tick(0.02f);
  }
  EXPECT_EQ(builds, 3);
  EXPECT_TRUE(tmplRef);
  EXPECT_TRUE(childRef);
  // The child was not marked itself. It moved to the kept scene along with its root.
  EXPECT_EQ(keptChild.scene(), &world.keptScene());
  // Three loads leave one "a-object", since a load removes the one built before it.
  EXPECT_EQ(world.activeScene().rootCount(), 1u);
}

}  // namespace
}  // namespace engine

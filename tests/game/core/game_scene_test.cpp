/*
 * Builds the complete game scene from its layout and runs it frame by frame, checking that the
 * pieces are wired together, that the field fills and pays for kills, and that a faulty layout is
 * rejected. The scene has to be registered before it can be loaded by name, and a world must exist
 * before either. Assets root, save path and random seed are process-wide settings, so the fixture
 * sets them before each test.
 */
#include "game/core/game_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_bullet_creator_config.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_monster.h"
#include "game/core/idle_res_manager.h"
#include "game/data/timer_check_manager.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class GameSceneTest : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test processes running side by side out of each
  // other's files, and removing the directory first drops leftovers of an earlier run. The fixed
  // seed makes the random draws repeatable.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("game_scene_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
    engine::Resources::SetPersistentDataPath(dir_.string() + "/");
    engine::Random::InitState(7);
  }
  void TearDown() override {
    // Two tests point the assets root at the temporary directory, so it is set back before that
    // directory is deleted.
    engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
    fs::remove_all(dir_);
  }
  // Runs frames of 1/60 s for `seconds` of game time.
  static void Run(engine::World& world, double seconds) {
    // Adding 0.5 rounds to the nearest whole frame; without it, a product such as 65.999 would
    // lose one. For 1.1 s this gives 66 frames.
    for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) world.Tick(1.0f / 60.0f);
  }
  fs::path dir_;
};

TEST_F(GameSceneTest, LoadsByNameAndHoldsTheFieldsPieces) {
  engine::World world;
  GameScene::Register();
  ASSERT_TRUE(engine::SceneManager::LoadScene(GameScene::kName));
  Run(world, 1.0 / 60.0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), GameScene::kName);
  auto* field = engine::Object::FindObjectOfType<IdleGqManager>();
  ASSERT_NE(field, nullptr);
  EXPECT_GE(field->m_monsterTemplates.size(), 3u);
  EXPECT_GE(field->m_initPos.size(), 10u);
  auto* bow = engine::Object::FindObjectOfType<IdleBulletCreatorConfig>();
  ASSERT_NE(bow, nullptr);
  ASSERT_EQ(bow->bulletDatas.size(), 7u);
  for (const auto& entry : bow->bulletDatas) ASSERT_TRUE(entry.bullet);
  EXPECT_NE(engine::GameObject::Find("Bow"), nullptr);
}

// The clock fields are set by hand before the scene loads, standing in for an answer from a time
// server.
TEST_F(GameSceneTest, TheFieldFillsAndTheBowKillsWithATrustedClock) {
  engine::World world;
  TimerCheckManager& clock = TimerCheckManager::GetInstance();
  clock.m_isGetServer = true;
  clock.m_ServerTime = 1.7e9;
  GameScene::Register();
  engine::SceneManager::LoadScene(GameScene::kName);
  Run(world, 1.1);
  auto* field = engine::Object::FindObjectOfType<IdleGqManager>();
  ASSERT_NE(field, nullptr);
  // The field must have produced its 20 monsters within the first 1.1 s; the check at the end
  // shows that no more than 20 are alive after kills have been replaced.
  EXPECT_EQ(field->stats().spawned, 20);
  Run(world, 28.9);
  const auto* bow = engine::Object::FindObjectOfType<IdleBulletCreatorConfig>();
  // The two runs add up to 30 s, so that rate gives about 150 volleys and leaves a wide margin.
  EXPECT_GT(bow->VolleyCount(), 100);  // about five a second
  EXPECT_GT(field->stats().kills, 0);
  EXPECT_GT(game::testing::WalletState(IdleResManager::GetInstance()).m_money, 0.0);
  // Field and wallet count kills separately, and both must agree.
  EXPECT_EQ(game::testing::WalletState(IdleResManager::GetInstance()).m_killNum, field->stats().kills);
  EXPECT_LE(field->LivingCount(), 20);
}

// The written layout lacks many sections, but the first fault met is the one reported: the hit
// effect has a size and no colour.
TEST_F(GameSceneTest, ABrokenLayoutIsReportedByName) {
  fs::create_directories(dir_ / "scenes");
  std::ofstream(dir_ / "scenes" / "game.json") << R"({"sounds": [], "hit_effect": {"size": [1, 1]}})";
  engine::Resources::SetAssetsRoot(dir_.string());
  engine::World world;
  try {
    GameScene::Build();
    FAIL() << "no error";
  } catch (const SceneLayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("hit_effect.color is missing"), std::string::npos) << e.what();
  }
}

// Here the sounds and the effect's colour are present, so parsing gets further before it fails.
// The object count must still be unchanged: the layout has to be read completely before the first
// object is created, or a failed load would leave half a scene behind.
TEST_F(GameSceneTest, ABrokenLayoutBuildsNothing) {
  fs::create_directories(dir_ / "scenes");
  std::ofstream(dir_ / "scenes" / "game.json") << R"({"sounds": ["a"], "hit_effect": {"color": "#FFFFFF"}})";
  engine::Resources::SetAssetsRoot(dir_.string());
  engine::World world;
  const std::size_t before = world.objectCount();
  EXPECT_THROW(GameScene::Build(), SceneLayoutError);
  EXPECT_EQ(world.objectCount(), before);
}

}  // namespace
}  // namespace game

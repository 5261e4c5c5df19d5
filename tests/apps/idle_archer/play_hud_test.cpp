/*
 * Loads the real game scene against a fresh storage folder and a fixed clock, then drives the play
 * screen the way a player would. The tests press widgets found by path, read back label text by
 * path, and compare both with the manager, wallet and field singletons that hold the game state.
 * SetUp must finish before a test touches the screen, since the helpers go through the pointer it
 * finds. After changing state directly, a test calls Refresh before reading the labels; after
 * presses it may instead let frames run.
 */
#include "apps/idle_archer/play_hud.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "game/core/game_scene.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/vocabulary/number_format.h"
#include "game/data/timer_check_manager.h"

namespace idle_archer {
namespace {

namespace fs = std::filesystem;
namespace ui = engine::ui;
using game::IdleResType;

// The "Game" scene loaded as the game loads it, with a trusted network clock and a fresh
// storage folder (a new game).
class PlayHudTest : public ::testing::Test {
 protected:
  // The order matters: the assets root, storage path, random seed and clock are in place before
  // the scene is loaded, so its start-up code already sees them. A failed ASSERT here makes gtest
  // skip the test body, so tests can use hud_ without a null check.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("play_hud_test_" + std::to_string(::getpid()));
    // The folder is named after the process id, which tests in one process share and a later
    // process may reuse. Deleting it first keeps an earlier save from turning this into a
    // continued game.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
    engine::Resources::SetPersistentDataPath(dir_.string() + "/");
    engine::Random::InitState(7);
    game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
    clock.m_isGetServer = true;
    clock.m_ServerTime = 1.7e9;
    RegisterGameSceneWithHud();
    ASSERT_TRUE(engine::SceneManager::LoadScene(game::GameScene::kName));
    // One frame runs before the screen is looked up, and tests read labels straight after SetUp
    // without refreshing them.
    Frames(1);
    hud_ = engine::Object::FindObjectOfType<PlayHud>();
    ASSERT_NE(hud_, nullptr);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Game time advances in fixed steps of 1/60 s, so countdowns do not depend on the speed of the
  // machine.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Tick(1.0f / 60.0f);
  }
  [[nodiscard]] engine::GameObject& Root() const { return hud_->gameObject(); }
  // A missing widget gives a marker naming the path instead of an empty string. That matters for
  // the timer, whose expected text is empty while no challenge runs.
  [[nodiscard]] std::string TextAt(const std::string& path) const {
    const auto* t = ui::FindWidget<ui::Text>(Root(), path);
    return t ? t->text : "<no text at " + path + ">";
  }
  static game::IdleManager& manager() { return game::IdleManager::GetInstance(); }
  static game::IdleResManager& wallet() { return game::IdleResManager::GetInstance(); }
  // Only the newest message counts; with no messages yet the result is an empty string.
  static std::string LastToast() {
    const auto& m = manager().RecentMessages();
    return m.empty() ? std::string{} : m.back().text;
  }

  engine::World world_;
  fs::path dir_;
  // Points at an object found in the loaded scene; the fixture does not own it.
  PlayHud* hud_ = nullptr;
};

// Follows one purchase through three places: the arrow's level, the gold in the wallet and the two
// labels on the button.
TEST_F(PlayHudTest, ArrowButtonLevelsTheArrowUpAndItsLabelFollows) {
  const std::string button = PlayHud::ArrowPath(0);
  const std::int32_t level = manager().GetArrowByIdx(0).Lev;
  const game::ArrowConfigData price = manager().GetSpendData(0, level);
  ASSERT_EQ(static_cast<IdleResType>(price.m_type), IdleResType::Money);
  // Adds exactly the price on top of what the wallet holds, so the purchase cannot fail for lack
  // of gold.
  wallet().AddCostItem(IdleResType::Money, price.m_num);
  ASSERT_GE(wallet().m_money, static_cast<double>(price.m_num));
  const double gold = wallet().m_money;
  EXPECT_EQ(TextAt(button + "/等级"), "Lv." + std::to_string(level));
  EXPECT_EQ(TextAt(button + "/价格"), game::FormatNumber(static_cast<double>(price.m_num)));

  ASSERT_EQ(ui::Click(Root(), button), ui::UiResult::Done);
  EXPECT_EQ(manager().GetArrowByIdx(0).Lev, level + 1);
  // The press charges the price of the old level, read before the click; the label below must then
  // show the price of the next level.
  EXPECT_DOUBLE_EQ(wallet().m_money, gold - price.m_num);
  hud_->Refresh();
  EXPECT_EQ(TextAt(button + "/等级"), "Lv." + std::to_string(level + 1));
  EXPECT_EQ(TextAt(button + "/价格"),
            game::FormatNumber(static_cast<double>(manager().GetSpendData(0, level + 1).m_num)));
}

TEST_F(PlayHudTest, ArrowButtonWithoutTheGoldLeavesTheRefusalToTheRule) {
  wallet().m_money = 0.0;
  const std::int32_t level = manager().GetArrowByIdx(0).Lev;
  // Done reports only that the press reached the button. The refused purchase shows in the
  // unchanged level and in the message.
  ASSERT_EQ(ui::Click(Root(), PlayHud::ArrowPath(0)), ui::UiResult::Done);
  EXPECT_EQ(manager().GetArrowByIdx(0).Lev, level);
  EXPECT_EQ(LastToast(), "货币不足！");
}

TEST_F(PlayHudTest, OnlyUnlockedArrowKindsHaveButtonsSideBySide) {
  ASSERT_TRUE(manager().GetArrowByIdx(0).IsUnlock);
  ASSERT_FALSE(manager().GetArrowByIdx(3).IsUnlock);
  EXPECT_TRUE(ui::FindPath(Root(), PlayHud::ArrowPath(0))->activeInHierarchy());
  // A locked kind keeps its button object but inactive, so the click reports Inactive rather than
  // a missing path.
  EXPECT_EQ(ui::Click(Root(), PlayHud::ArrowPath(3)), ui::UiResult::Inactive);

  manager().UnlockArrow(game::ArrowType::无尽刃);
  hud_->Refresh();
  // Goes through every kind, so a refresh that showed a locked button or hid an unlocked one would
  // be caught too.
  for (int k = 0; k < game::IdleConfig::ArrowTypesCount; ++k) {
    const bool unlocked = manager().GetArrowByIdx(k).IsUnlock;
    EXPECT_EQ(ui::FindPath(Root(), PlayHud::ArrowPath(k))->activeSelf(), unlocked) << "kind " << k;
  }
  EXPECT_EQ(TextAt(PlayHud::ArrowPath(3) + "/名称"), manager().GetArrowByIdx(3).m_name);
  // The second unlocked kind takes the second place, not its kind's.
  const auto x = [&](int k) {
    return ui::FindWidget<ui::RectTransform>(Root(), PlayHud::ArrowPath(k))->anchoredPosition().x;
  };
  EXPECT_LT(x(0), x(3));
  // Neighbouring places are 100 apart. Placed by its kind number, kind 3 would stand 3 × 100 = 300
  // from kind 0.
  EXPECT_FLOAT_EQ(x(3) - x(0), 100.0f);
}

TEST_F(PlayHudTest, TopBarShowsTheWalletInTheGamesNumberFormat) {
  // The first gold amount prints in plain digits and the second in scientific form. The kill count
  // 2147483647 is the largest 32-bit signed value and must appear in full, not shortened as gold
  // is.
  const struct {
    double gold;
    std::int32_t diamonds;
    std::int32_t kills;
    const char* goldText;
  } cases[] = {{1234.5, 1300, 42, "1234.5"}, {1.5e15, 0, 2147483647, "1.5E+15"}};
  for (const auto& c : cases) {
    wallet().m_money = c.gold;
    wallet().m_diamod = c.diamonds;
    wallet().m_killNum = c.kills;
    hud_->Refresh();
    EXPECT_EQ(TextAt(PlayHud::kGoldPath), c.goldText);
    EXPECT_EQ(TextAt(PlayHud::kDiamondPath), std::to_string(c.diamonds));
    EXPECT_EQ(TextAt(PlayHud::kKillPath), std::to_string(c.kills));
  }
  EXPECT_EQ(TextAt(PlayHud::kStagePath), "第1/4000关");
}

// Walks the field from Idle to Challge and back with the same button, checking that stage, button
// and timer texts follow the state.
TEST_F(PlayHudTest, ChallengeButtonStartsTheStageChallengeAndAPressDuringItGivesUp) {
  game::IdleGqManager* field = game::IdleGqManager::Find();
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(field->m_state, game::GqState::Idle);
  EXPECT_EQ(TextAt(PlayHud::kChallengeTextPath), "挑战");
  EXPECT_EQ(TextAt(PlayHud::kTimerPath), "");

  ASSERT_EQ(ui::Click(Root(), PlayHud::kChallengePath), ui::UiResult::Done);
  EXPECT_EQ(field->m_state, game::GqState::Challge);
  // One tick of 1/60 s is enough for the countdown to read 29 whole seconds.
  Frames(1);
  hud_->Refresh();
  EXPECT_EQ(TextAt(PlayHud::kStagePath), "第1关");
  EXPECT_EQ(TextAt(PlayHud::kChallengeTextPath), "自动挑战中");
  EXPECT_EQ(TextAt(PlayHud::kTimerPath), "剩余29s");

  ASSERT_EQ(ui::Click(Root(), PlayHud::kChallengePath), ui::UiResult::Done);
  // Giving up is checked after two frames, not right after the click. No Refresh is called here,
  // so the labels must return to their idle texts without one.
  Frames(2);
  EXPECT_EQ(field->m_state, game::GqState::Idle);
  EXPECT_EQ(LastToast(), "挑战失败！");
  EXPECT_EQ(TextAt(PlayHud::kStagePath), "第1/4000关");
  EXPECT_EQ(TextAt(PlayHud::kChallengeTextPath), "挑战");
}

}  // namespace
}  // namespace idle_archer

/*
 * Plays the challenges panel: the tower with its entry key and daily reward, and the tabs and
 * forest levels beside it. The tests put stage, keys and best floor straight into the managers,
 * press a button by its path and read the effect from the wallet, the stage state or the last
 * toast. A press returns Done even when the game refuses, so a refusal is told by its toast or by
 * balances that haven't moved. Texts are read after a frame, which lets the panel redraw.
 */
#include "game/screens/gq_view.h"

#include <gtest/gtest.h>

#include "game/core/idle_gq_manager.h"
#include "screens_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/core/gq_manager_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;
using GqViewTest = testing::ScreensTest;

TEST_F(GqViewTest, BelowStage80BothTowerButtonsRefuse) {
  LoadGame();
  // 79 is the last stage below the gate at 80. Five keys are given so that a lack of keys can't be
  // what stops the tower.
  IdleManagerTestAccess::GqId(manager()) = 79;
  game::testing::WalletState(wallet()).m_keyB = 5;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kStartTaPath), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "通过第80关解锁挑战!");
  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kRewardPath), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "通过第80关领取!");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyB, 5);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds);
  EXPECT_EQ(IdleGqManager::Find()->GetState(), GqState::Idle);
}

TEST_F(GqViewTest, TheTowerStartsWithAKeyAndNotTwice) {
  LoadGame();
  // Exactly 80 passes the stage gate, so the press gets as far as the key check.
  IdleManagerTestAccess::GqId(manager()) = 80;
  game::testing::WalletState(wallet()).m_keyB = 0;
  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kStartTaPath), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "塔之匙不足！");
  EXPECT_EQ(IdleGqManager::Find()->GetState(), GqState::Idle);

  // A start takes one key, 2 to 1. The second press is refused while the tower runs and must not
  // take the other key.
  game::testing::WalletState(wallet()).m_keyB = 2;
  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kStartTaPath), ui::UiResult::Done);
  EXPECT_EQ(IdleGqManager::Find()->GetState(), GqState::QianTA);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyB, 1);
  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kStartTaPath), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "正在挑战！");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyB, 1);
}

TEST_F(GqViewTest, TheTowerRewardPaysFloorTimes100OncePerDay) {
  LoadGame();
  main().OpenPanel("challenges");
  IdleManagerTestAccess::GqId(manager()) = 80;
  // Floor 12 is what makes the reward 12 * 100 = 1200 diamonds below.
  IdleGqManagerTestAccess::MaxTalv(*IdleGqManager::Find()) = 12;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  Frames(1);
  EXPECT_EQ(TextAt(Opened("challenges"), GqView::kTaMaxPath), "当前层数:12");
  EXPECT_EQ(TextAt(Opened("challenges"), GqView::kIsGetPath), "领取");

  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kRewardPath), ui::UiResult::Done);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 1200);
  EXPECT_EQ(LastToast(), "获得钻石*1200");
  Frames(1);
  EXPECT_EQ(TextAt(Opened("challenges"), GqView::kIsGetPath), "已领取");
  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kRewardPath), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "已领取");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 1200);

  // No save call stands between the claim and this load, so the claim itself must have written the
  // taken mark.
  LoadGame(kServerTime + 60.0);  // saved at once: still taken today
  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kRewardPath), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "已领取");
  // A whole day of 86400 seconds past kServerTime clears the mark, which opens the reward again.
  LoadGame(kServerTime + 86400.0);
  EXPECT_FALSE(IdleGqManager::Find()->IsGetTowerReward());
}

TEST_F(GqViewTest, TheTowerRewardWaitsForTheNetworkTime) {
  LoadGame();
  IdleManagerTestAccess::GqId(manager()) = 80;
  // Switched off after loading, so it is the claim that meets the missing time. It must pay
  // nothing and also leave the day unclaimed, or the reward would be lost.
  TimerCheckManager::GetInstance().m_isGetServer = false;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  ASSERT_EQ(ui::Click(Opened("challenges"), GqView::kRewardPath), ui::UiResult::Done);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds);
  EXPECT_FALSE(IdleGqManager::Find()->IsGetTowerReward());
}

TEST_F(GqViewTest, KeysAndTabs) {
  LoadGame();
  main().OpenPanel("challenges");
  // The two counts differ so that key texts swapped with each other would show.
  game::testing::WalletState(wallet()).m_keyB = 3;
  game::testing::WalletState(wallet()).m_keyA = 4;
  Frames(1);
  EXPECT_EQ(TextAt(Opened("challenges"), GqView::kTaKeyPath), "X3");
  EXPECT_EQ(TextAt(Opened("challenges"), GqView::kPetKeyPath), "X4");
  // The tower page is the one switched on at first. Picking another tab must turn it off as well
  // as turn the new page on, or both would show.
  EXPECT_TRUE(ui::FindPath(Opened("challenges"), "m_Views/千层塔")->activeSelf());
  ASSERT_EQ(ui::Click(Opened("challenges"), std::string(GqView::kTabsPath) + "/宠物森林"), ui::UiResult::Done);
  EXPECT_FALSE(ui::FindPath(Opened("challenges"), "m_Views/千层塔")->activeSelf());
  EXPECT_TRUE(ui::FindPath(Opened("challenges"), "m_Views/宠物森林")->activeSelf());

  // A forest level below its stage refuses with the rule's text.
  ASSERT_EQ(ui::Click(Opened("challenges"), std::string(GqView::kPetLevelsPath) + "/0"), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "通过第100关解锁挑战!");
}

}  // namespace
}  // namespace game::screens

/*
 * Tests the three-day login reward, its doubled version for watching an ad, and the one-time
 * review reward. Claims go through DailyRules or ReviewRules, which pay out through the wallet or
 * pet roster and mark the reward as taken in the achievement manager. Days pass only through
 * Restart, which saves that manager and loads it back with a new-day flag. Some tests set the day
 * number directly through the access helper to reach a given reward.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/data/idle_common.h"
#include "game/data/save_io.h"
#include "game/progression/cj_rules.h"
#include "tests/game/progression/progression_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/progression/cj_manager_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace game::testing {
namespace {

class DailyRulesTest : public ProgressionTest {
 protected:
  // The version is a global, so TearDown puts it back to 1 for the tests that follow.
  void SetUp() override {
    ProgressionTest::SetUp();
    IdleCommon::version = IdleCommon::curVersion;
  }
  void TearDown() override {
    IdleCommon::version = 1;
    ProgressionTest::TearDown();
  }
  // Saves the section and loads it back, as a restart does.
  static void Restart(bool newDay) {
    SaveWriter w;
    cj().SaveData(w);
    SaveReader r(w.Bytes());
    ASSERT_TRUE(cj().LoadData(r, newDay));
  }
  // Finds the ad-watching achievement by type; -1 for a missing entry can't be confused with a
  // count of zero.
  static std::int32_t Ads() {
    for (const IdleCjConfigData& c : IdleCjManagerTestAccess::CjData(cj())) {
      if (c.m_type == IdleCjType::观看广告) return c.m_curValue;
    }
    return -1;
  }
};

TEST_F(DailyRulesTest, ThreeDayCycleOneClaimPerDay) {
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  EXPECT_TRUE(DailyRules::GetReward());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 600);
  EXPECT_EQ(LastText(), "获得钻石*600");
  EXPECT_TRUE(cj().IsGetDayily(0));
  EXPECT_FALSE(DailyRules::GetReward());
  EXPECT_EQ(LastText(), "已领取奖励");
  // Asks the manager directly, so the second claim is refused even without the check in
  // DailyRules.
  EXPECT_FALSE(cj().GetDailyReward());  // the manager's own check
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 600);

  Restart(false);  // the same calendar day: still day 0
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 0);
  EXPECT_TRUE(cj().IsGetCurDaily());

  Restart(true);
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 1);
  EXPECT_TRUE(DailyRules::GetReward());
  // 600 from day 0 plus 1200 from day 1.
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 1800);
  EXPECT_EQ(LastText(), "获得钻石*1200");

  Restart(true);
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 2);
  const std::size_t pets = IdlePetManagerTestAccess::PetData(roster()).size();
  // Creating a pet draws random values this test doesn't care about, so they need no script.
  AllowUnscripted();
  EXPECT_TRUE(DailyRules::GetReward());
  ASSERT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), pets + 1);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).back().m_quality, IdlePetQuality::ChuanShuo);
  EXPECT_EQ(LastText(), "获得神话宠物！");

  Restart(true);  // the third new day starts a fresh cycle
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 0);
  for (int d = 0; d < 3; ++d) EXPECT_FALSE(cj().IsGetDayily(d));
}

TEST_F(DailyRulesTest, AnUnclaimedDayIsSkipped) {
  Restart(true);
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 1);
  // The day moves on whether or not it was claimed, and the missed day stays marked as not taken.
  EXPECT_FALSE(cj().IsGetDayily(0));
  Restart(true);
  // Three new days in all take the number from 0 through 1 and 2 back to 0.
  Restart(true);
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 0);
}

TEST_F(DailyRulesTest, DoubledClaimNeedsTheAdAndCountsIt) {
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  DailyRules::GetDoubleDailyReward();
  EXPECT_EQ(ads().PlayedCount(), 1);
  // Twice the 600 of day 0.
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 1200);
  EXPECT_EQ(LastText(), "获得钻石*1200");
  EXPECT_EQ(Ads(), 1);

  DailyRules::GetDoubleDailyReward();  // taken: no ad
  EXPECT_EQ(ads().PlayedCount(), 1);
  EXPECT_EQ(LastText(), "已领取奖励");

  // Jumps to the pet day, which is still unclaimed, without a reload.
  IdleCjManagerTestAccess::DailyNum(cj()) = 2;
  const std::size_t pets = IdlePetManagerTestAccess::PetData(roster()).size();
  AllowUnscripted();
  DailyRules::GetDoubleDailyReward();
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), pets + 2);
  EXPECT_EQ(LastText(), "获得神话宠物*2！");
  IdleCjManagerTestAccess::DailyNum(cj()) = 1;
  DailyRules::GetDoubleDailyReward();
  // Day 0 doubled gave 1200 and day 1 doubled gives 2 x 1200 = 2400; the pet day adds no diamonds.
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 1200 + 2400);
  EXPECT_EQ(LastText(), "获得钻石*2400");
}

TEST_F(DailyRulesTest, NoAdNoReward) {
  // With no provider no ad can complete, so the day must stay open and the ad count at 0.
  platform::Ads::SetProvider(nullptr);
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  DailyRules::GetDoubleDailyReward();
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds);
  EXPECT_FALSE(cj().IsGetCurDaily());
  EXPECT_EQ(Ads(), 0);
}

TEST_F(DailyRulesTest, ADayTheWalletRefusesStaysOpen) {
  // The wallet now refuses the grant. The day may be marked as taken only after a successful
  // payment, or the player would lose the reward.
  clock().m_isServerTrue = false;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  EXPECT_FALSE(DailyRules::GetReward());
  EXPECT_EQ(LastText(), "检测到时间异常");
  EXPECT_FALSE(cj().IsGetCurDaily());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds);
}

class ReviewRulesTest : public ProgressionTest {};

TEST_F(ReviewRulesTest, GivesOneLegendaryPetAndWritesTheSave) {
  const std::size_t pets = IdlePetManagerTestAccess::PetData(roster()).size();
  EXPECT_TRUE(ReviewRules::CanTake());
  AllowUnscripted();
  EXPECT_TRUE(ReviewRules::Take());
  ASSERT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), pets + 1);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).back().m_quality, IdlePetQuality::ChuanShuo);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).back().m_cj, 1000);
  EXPECT_TRUE(IdleCjManagerTestAccess::IsPingLun(cj()));
  // Take writes the save itself, with no separate save call in the test.
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_FALSE(ReviewRules::CanTake());
  EXPECT_FALSE(ReviewRules::Take());  // a second press gives nothing
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), pets + 1);
}

}  // namespace
}  // namespace game::testing

/*
 * Exercises the reward for time spent away, from the clock gap in a save to the payout. Loading a
 * save leaves whole minutes in the manager, ComputeFromGame turns them into amounts and opens the
 * reward, and GetReward or the ad claim GetForReward pays and closes it. Compute takes minutes and
 * stage directly, so amounts can be checked without a save. A reward is paid once, but a claim
 * that does not go through leaves it open for another try.
 */
#include "game/progression/offline_reward.h"

#include <gtest/gtest.h>

#include "game/session/save_file.h"
#include "game/data/save_io.h"
#include "tests/game/progression/progression_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/progression/cj_manager_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace game::testing {
namespace {

class OfflineRewardTest : public ProgressionTest {
 protected:
  // Returns the progress of the first entry of this type. -1 marks a missing entry, so it cannot
  // be mistaken for a counter still at 0.
  static std::int32_t Counter(IdleCjType type) {
    for (const IdleCjConfigData& c : IdleCjManagerTestAccess::CjData(cj())) {
      if (c.m_type == type) return c.m_curValue;
    }
    return -1;
  }
  // The minutes away that a save written `minutesAgo` before now gives when loaded.
  std::int32_t MinutesAwayAfterLoad(double minutesAgo) {
    // Cleared first so that minutes left by an earlier load in the same test cannot pass for this
    // result.
    IdleManagerTestAccess::Minutes(manager()) = 0;
    const double now = clock().m_ServerTime;
    // The clock is set back only while the save is written and returns to now before loading,
    // because the load derives the minutes from the gap between the two.
    clock().m_ServerTime = now - minutesAgo * 60.0 - SaveFile::SecondsSinceStartup();
    const std::vector<std::uint8_t> bytes = SaveFile::Serialize(manager());
    clock().m_ServerTime = now;
    SaveReader r(bytes);
    EXPECT_TRUE(SaveFile::Apply(manager(), r, true));
    return manager().GetMinutes();
  }
};

TEST_F(OfflineRewardTest, OnlyMoreThanTenMinutesAwayIsPaid) {
  // The limit is strict and takes fractions into account: 10 is not away, 10.5 is.
  EXPECT_FALSE(OfflineReward::IsAway(9));
  EXPECT_FALSE(OfflineReward::IsAway(10));
  EXPECT_TRUE(OfflineReward::IsAway(10.5));
  EXPECT_EQ(MinutesAwayAfterLoad(9), 0);
  OfflineReward none;
  EXPECT_FALSE(none.ComputeFromGame());
  EXPECT_FALSE(none.IsOpen());
  EXPECT_FALSE(none.GetReward());

  EXPECT_EQ(MinutesAwayAfterLoad(11.5), 11);
  OfflineReward reward;
  EXPECT_TRUE(reward.ComputeFromGame());
  EXPECT_TRUE(reward.IsOpen());

  // 10.5 minutes away opens the panel with 10 whole minutes, and the panel pays for them.
  EXPECT_EQ(MinutesAwayAfterLoad(10.5), 10);
  // The fraction is dropped only after the limit has been tested, so 10.5 minutes are stored as
  // 10. ComputeFromGame must accept that 10 although IsAway(10) is false; testing the limit again
  // would lose this reward.
  OfflineReward tenAndAHalf;
  EXPECT_TRUE(tenAndAHalf.ComputeFromGame());
  EXPECT_EQ(tenAndAHalf.m_rewardPet, 1);
}

TEST_F(OfflineRewardTest, ElevenMinutesAtStageOne) {
  OfflineReward reward;
  // At stage 1 gold and arrows come to 6 a minute (6 x 11 = 66), diamonds to 1.5 a minute with the
  // fraction dropped (16.5 becomes 16), and pets to one per full ten minutes.
  reward.Compute(11, 1);
  EXPECT_EQ(reward.m_rewardMoney, 66);
  EXPECT_EQ(reward.m_rewardDialmonds, 16);
  EXPECT_EQ(reward.m_rewardArrow, 66);
  EXPECT_EQ(reward.m_rewardPet, 1);
  EXPECT_EQ(reward.PetText(), "宠物数量:1");
  EXPECT_EQ(reward.ArrowText(), "杀敌数量:66");

  const double gold = game::testing::WalletState(wallet()).m_money;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  const std::int32_t kills = game::testing::WalletState(wallet()).m_killNum;
  const std::size_t pets = IdlePetManagerTestAccess::PetData(roster()).size();
  // Compute got its minutes as an argument, so the manager's own count is set by hand here. The
  // claim has to clear it, or the same time away could be paid again.
  IdleManagerTestAccess::Minutes(manager()) = 11;
  AllowUnscripted();
  EXPECT_TRUE(reward.GetReward());
  EXPECT_FALSE(reward.IsOpen());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold + 66);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 16);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, kills + 66);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), pets + 1);
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 1);
  // The arrow amount lands twice: in the wallet's m_killNum above and in the 发射箭矢 counter below.
  EXPECT_EQ(Counter(IdleCjType::获取金币), 66);
  EXPECT_EQ(Counter(IdleCjType::发射箭矢), 66);
  EXPECT_EQ(manager().GetMinutes(), 0);
  EXPECT_FALSE(reward.GetReward());  // claimed once
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold + 66);
}

TEST_F(OfflineRewardTest, TimeAwayCountsAtMostFourHours) {
  OfflineReward reward;
  // 600 minutes are cut to 240, which gives 240 / 10 = 24 pets, 240 x 1.5 = 360 diamonds and 240 x
  // 6 = 1440 arrows and gold.
  reward.Compute(600, 1);
  EXPECT_EQ(reward.m_rewardPet, 24);
  EXPECT_EQ(reward.m_rewardDialmonds, 360);
  EXPECT_EQ(reward.m_rewardArrow, 1440);
  EXPECT_EQ(reward.m_rewardMoney, 1440);
}

TEST_F(OfflineRewardTest, StageFourThousandAndTheAdCap) {
  OfflineReward reward;
  reward.Compute(240, 4000);
  EXPECT_EQ(reward.m_rewardMoney, 364294080);
  // Gold for the ad claim stops at the largest signed 32-bit value instead of wrapping. Tenfold,
  // the rate diamonds get below, would be 3642940800.
  EXPECT_EQ(reward.AdMoney(), 2147483647);

  const double gold = game::testing::WalletState(wallet()).m_money;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  const std::int32_t kills = game::testing::WalletState(wallet()).m_killNum;
  const std::size_t pets = IdlePetManagerTestAccess::PetData(roster()).size();
  AllowUnscripted();
  reward.GetForReward();
  EXPECT_EQ(ads().PlayedCount(), 1);
  EXPECT_FALSE(reward.IsOpen());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold + 2147483647.0);
  // The ad claim pays diamonds and kills tenfold (360 to 3600, 1440 to 14400) but pets only
  // fivefold (24 to 120).
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 3600);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, kills + 14400);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), pets + 120);
  // The counters advance by five times the plain amounts, not by what the wallet received. 5 x
  // 364294080 is 1821470400, which still fits in 32 bits.
  EXPECT_EQ(Counter(IdleCjType::获取金币), 5 * 364294080);
  EXPECT_EQ(Counter(IdleCjType::发射箭矢), 5 * 1440);
}

TEST_F(OfflineRewardTest, WithoutTheAdThePlainClaimStaysPossible) {
  // Without a provider GetForReward has to leave the reward open, so that the player can fall back
  // on the plain claim.
  platform::Ads::SetProvider(nullptr);
  OfflineReward reward;
  reward.Compute(30, 2);
  reward.GetForReward();
  EXPECT_TRUE(reward.IsOpen());
  AllowUnscripted();
  EXPECT_TRUE(reward.GetReward());
}

TEST_F(OfflineRewardTest, ARefusedClaimKeepsTheRewardOpen) {
  OfflineReward reward;
  reward.Compute(30, 2);
  const double gold = game::testing::WalletState(wallet()).m_money;
  // Clearing this flag makes the claim fail before anything is paid: gold and the pet count stay
  // put, so a later claim cannot pay any part twice.
  clock().m_isServerTrue = false;
  EXPECT_FALSE(reward.GetReward());
  EXPECT_EQ(LastText(), "检测到时间异常");
  EXPECT_TRUE(reward.IsOpen());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold);
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 0);
}

}  // namespace
}  // namespace game::testing

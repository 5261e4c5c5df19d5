/*
 * Tests arrow strengthening: a try costs 8,000,000 gold, draws a roll and raises m_qhLv if the
 * roll is below the success rate. The arrow must be at level 130, which SetUp arranges for arrow
 * 1. Scripted rolls fix each outcome, and the wallet balance shows what was spent.
 */
#include "game/progression/arrow_qh_rules.h"

#include "weapon_shop_rune_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

class ArrowQhRulesTest : public testing::WeaponShopRuneTest {
 protected:
  void SetUp() override {
    WeaponShopRuneTest::SetUp();
    IdleArrowData& arrow = manager().GetArrowByIdx(1);
    arrow.IsUnlock = true;
    arrow.Lev = 130;
  }
  static IdleArrowData& arrow() { return manager().GetArrowByIdx(1); }
};

TEST_F(ArrowQhRulesTest, SuccessRateFallsByOnePerLevelDownToOne) {
  struct Case {
    std::int32_t lv, rate;
  };
  // The rate is 101 minus the level, at least 1: level 51 gives 50, and level 100 and above give
  // 1.
  for (const Case c : {Case{1, 100}, Case{2, 99}, Case{51, 50}, Case{100, 1}, Case{101, 1}, Case{5000, 1}}) {
    EXPECT_EQ(ArrowQhRules::SuccessRate(c.lv), c.rate) << c.lv;
  }
}

TEST_F(ArrowQhRulesTest, LevelOneAlwaysSucceeds) {
  game::testing::WalletState(wallet()).m_money = 8'000'000.0;
  // Succeeds because 99 is below the level 1 rate of 100.
  Script({99});
  EXPECT_EQ(ArrowQhRules::OnQhBtn(1), QhOutcome::Raised);
  EXPECT_EQ(arrow().m_qhLv, 2);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 0.0);
}

TEST_F(ArrowQhRulesTest, FromLevelHundredOnlyRollZeroSucceedsAndFailureKeepsTheGoldSpent) {
  arrow().m_qhLv = 100;
  // Pays for exactly two tries; the half shows that fractions of gold survive each payment.
  game::testing::WalletState(wallet()).m_money = 16'000'000.5;
  // The rate is 1 here, so a roll of 1 just fails and 0 succeeds.
  Script({1});
  EXPECT_EQ(ArrowQhRules::OnQhBtn(1), QhOutcome::Failed);
  EXPECT_EQ(LastText(), "强化失败！");
  EXPECT_TRUE(LastIsRed());
  EXPECT_EQ(arrow().m_qhLv, 100);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 8'000'000.5);
  Script({0});
  EXPECT_EQ(ArrowQhRules::OnQhBtn(1), QhOutcome::Raised);
  EXPECT_EQ(arrow().m_qhLv, 101);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 0.5);
}

TEST_F(ArrowQhRulesTest, TooLittleGoldDrawsNothingAndSpendsNothing) {
  // One gold short of the price.
  game::testing::WalletState(wallet()).m_money = 7'999'999.0;
  EXPECT_EQ(ArrowQhRules::OnQhBtn(1), QhOutcome::Refused);
  EXPECT_EQ(LastText(), "金币不足！");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 7'999'999.0);
  EXPECT_EQ(arrow().m_qhLv, 1);
}

TEST_F(ArrowQhRulesTest, ArrowBelowLevelHundredThirtyIsRefused) {
  arrow().Lev = 129;
  // More than the price, so the level is the only reason for a refusal.
  game::testing::WalletState(wallet()).m_money = 9e6;
  EXPECT_FALSE(ArrowQhRules::CanOpenQhTab(1));
  EXPECT_EQ(LastText(), "箭矢等级达到130级解锁强化！");
  EXPECT_EQ(ArrowQhRules::OnQhBtn(1), QhOutcome::Refused);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 9e6);
}

}  // namespace
}  // namespace game

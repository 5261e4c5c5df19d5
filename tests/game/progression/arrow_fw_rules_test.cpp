/*
 * Tests the rune tab's rules: choosing the arrow that carries runes, drawing runes for diamonds,
 * socketing, upgrading with card soul and breaking down. The tab holds the chosen arrow and two
 * selections, one by index into the rune list and one by socket, while runes and currencies live
 * in the managers. Each test sets the wallet and owned runes directly, scripts the random draws
 * where needed, acts through the tab and then checks both state and message.
 */
#include "game/progression/arrow_fw_rules.h"

#include "engine/core/debug.h"
#include "weapon_shop_rune_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

class ArrowFwRulesTest : public testing::WeaponShopRuneTest {
 protected:
  // Every test starts with arrow 2 chosen, as socketing and upgrading work on that arrow. The
  // messages are cleared so that LastText shows only what the test itself causes.
  void SetUp() override {
    WeaponShopRuneTest::SetUp();
    IdleArrowData& arrow = manager().GetArrowByIdx(2);
    arrow.IsUnlock = true;
    arrow.Lev = 100;
    ASSERT_TRUE(tab.OnSelectArrowFw(2));
    manager().ClearMessages();
  }
  ArrowFwRules tab;
};

TEST_F(ArrowFwRulesTest, RuneArrowNeedsAnUnlockedArrowAtLevelHundred) {
  manager().GetArrowByIdx(3).Lev = 150;  // locked
  manager().GetArrowByIdx(0).IsUnlock = true;
  manager().GetArrowByIdx(0).Lev = 99;
  // Arrow 3 has the level but is locked, and arrow 0 is unlocked but one level short; ids 7 and -1
  // must be refused with the same text, not fail.
  for (std::int32_t id : {3, 0, 7, -1}) {
    EXPECT_FALSE(tab.OnSelectArrowFw(id)) << id;
    EXPECT_EQ(LastText(), "箭矢未解锁!");
  }
  EXPECT_EQ(tab.m_fwArrowId, 2);
  // Gives the tab a selection, so the check for -1 below proves that changing the arrow clears it.
  tab.ClickUnEquipFw(4);
  engine::LogCapture capture;
  manager().GetArrowByIdx(0).Lev = 100;
  EXPECT_TRUE(tab.OnSelectArrowFw(0));
  EXPECT_TRUE(capture.Contains("选择箭矢0"));
  EXPECT_EQ(tab.m_fwArrowId, 0);
  EXPECT_EQ(tab.m_unEquipfwId, -1);
}

TEST_F(ArrowFwRulesTest, TabsOpenAtLevelHundred) {
  manager().GetArrowByIdx(1).Lev = 99;
  EXPECT_FALSE(ArrowFwRules::CanOpenFwTab(1));
  EXPECT_EQ(LastText(), "箭矢等级达到100级解锁符文！");
  EXPECT_TRUE(ArrowFwRules::CanOpenFwTab(2));
}

TEST_F(ArrowFwRulesTest, DrawOneCostsFiftyDiamondsAndClearsTheSelection) {
  game::testing::WalletState(wallet()).m_diamod = 50;
  Own(3);
  tab.ClickUnEquipFw(0);
  Script({0, 0});  // a D rune goes ahead of the selected B rune
  EXPECT_TRUE(tab.OnChouKaOne());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 0);
  EXPECT_EQ(LastText(), "抽取成功");
  EXPECT_TRUE(LastIsRed());
  EXPECT_EQ(RuneIds(), (std::vector<std::int32_t>{1, 3}));
  // The new rune took index 0, so a kept selection would now point at a different rune.
  EXPECT_EQ(tab.m_unEquipfwId, -1);
  EXPECT_EQ(tab.m_equipFwId, -1);
  EXPECT_FALSE(tab.OnChouKaOne());
  EXPECT_EQ(LastText(), "钻石不足");
}

TEST_F(ArrowFwRulesTest, DrawTenCostsFourHundredFiftyDiamonds) {
  // One diamond short of the price: no rune may be added.
  game::testing::WalletState(wallet()).m_diamod = 449;
  EXPECT_FALSE(tab.OnChouKaTen());
  EXPECT_EQ(LastText(), "钻石不足");
  EXPECT_TRUE(runes().GetAllFwData().empty());
  game::testing::WalletState(wallet()).m_diamod = 450;
  // Each rune uses up two scripted values, so ten runes need ten pairs.
  for (int i = 0; i < 10; ++i) Script({60, 0});
  EXPECT_TRUE(tab.OnChouKaTen());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 0);
  EXPECT_EQ(runes().GetAllFwData().size(), 10u);
}

TEST_F(ArrowFwRulesTest, DrawIsRefusedWithNothingSpentWhenAQualityHasNoDesign) {
  // Leaves a single design, so other qualities have nothing to draw from; the check must come
  // before payment.
  runes().SetFwConfigData({Design(1, insType::Atk, 10, "符")});
  game::testing::WalletState(wallet()).m_diamod = 500;
  engine::LogCapture capture;
  EXPECT_FALSE(tab.OnChouKaOne());
  EXPECT_TRUE(capture.Contains("出问题了!!!"));
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 500);
}

TEST_F(ArrowFwRulesTest, SocketAndUnsocketWorkOnTheRuneArrow) {
  Own(1);
  Own(2);
  // An index into the rune list: 1 is the second rune owned.
  tab.ClickUnEquipFw(1);
  EXPECT_TRUE(tab.EquipFw());
  EXPECT_EQ(runes().GetAllFwData()[1].m_arrowId, 2);
  EXPECT_EQ(runes().GetAllFwData()[1].m_arrowIdx, 0);
  EXPECT_EQ(tab.m_unEquipfwId, -1);
  EXPECT_FALSE(tab.EquipFw());  // nothing selected
  // A socket number, not a list index: the rune at list index 1 sits in socket 0.
  tab.ClickEquipFw(0);
  tab.UnEquipFw();
  EXPECT_EQ(runes().GetAllFwData()[1].m_arrowId, -1);
  EXPECT_EQ(tab.m_equipFwId, -1);
}

TEST_F(ArrowFwRulesTest, UpgradeCostsTenTimesTheLevelUpToFive) {
  Own(1);
  game::testing::WalletState(wallet()).m_kaHun = 100;
  tab.ClickUnEquipFw(0);
  // Levels 1 to 4 cost 10, 20, 30 and 40, which uses up the 100 exactly.
  for (std::int32_t left : {90, 70, 40, 0}) {
    EXPECT_TRUE(tab.UpFw());
    EXPECT_EQ(game::testing::WalletState(wallet()).m_kaHun, left);
  }
  EXPECT_EQ(runes().GetAllFwData()[0].m_lv, 5);
  EXPECT_EQ(tab.m_unEquipfwId, 0);  // the selection stays
  game::testing::WalletState(wallet()).m_kaHun = 1000;
  EXPECT_FALSE(tab.UpFw());
  EXPECT_EQ(LastText(), "等级已满!");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_kaHun, 1000);
}

TEST_F(ArrowFwRulesTest, UpgradeWithTooLittleCardSoulChangesNothing) {
  Own(1, 3);
  // Level 3 costs 30, so 29 is one short.
  game::testing::WalletState(wallet()).m_kaHun = 29;
  tab.ClickUnEquipFw(0);
  EXPECT_FALSE(tab.UpFw());
  EXPECT_EQ(LastText(), "卡魂不足");
  EXPECT_EQ(runes().GetAllFwData()[0].m_lv, 3);
  game::testing::WalletState(wallet()).m_kaHun = 30;
  EXPECT_TRUE(tab.UpFw());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_kaHun, 0);
}

TEST_F(ArrowFwRulesTest, UpgradeOfASocketWorksOnTheRuneInIt) {
  // The arguments are design, level, arrow and socket. Both runes sit in socket 4, but on arrows 2
  // and 3, so the upgrade must match the arrow as well as the socket.
  Own(1, 1, 2, 4);
  Own(2, 1, 3, 4);
  game::testing::WalletState(wallet()).m_kaHun = 10;
  tab.ClickEquipFw(4);
  EXPECT_TRUE(tab.UpFw());
  EXPECT_EQ(runes().GetAllFwData()[0].m_lv, 2);
  EXPECT_EQ(runes().GetAllFwData()[1].m_lv, 1);
  tab.ClickEquipFw(5);  // empty socket
  EXPECT_FALSE(tab.UpFw());
}

TEST_F(ArrowFwRulesTest, BreakingDownOneGrantsItsQualityValue) {
  Own(1);
  Own(4);
  tab.ClickUnEquipFw(1);
  EXPECT_TRUE(tab.OnFenJie());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_kaHun, 4);
  EXPECT_EQ(RuneIds(), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(tab.m_unEquipfwId, -1);
}

TEST_F(ArrowFwRulesTest, BreakingDownOneKeepsTheRuneWhileGrantsAreRefused) {
  Own(4);
  tab.ClickUnEquipFw(0);
  // The wallet refuses grants while the clock is not trusted; removing the rune first would lose
  // it for nothing.
  clock().m_isServerTrue = false;
  EXPECT_FALSE(tab.OnFenJie());
  EXPECT_EQ(LastText(), "检测到时间异常");
  EXPECT_EQ(RuneIds(), (std::vector<std::int32_t>{4}));
}

TEST_F(ArrowFwRulesTest, SocketedRuneIsNeverBrokenDown) {
  Own(4, 1, 2, 0);
  // Set directly to make sure OnFenJie itself refuses a rune that sits in an arrow.
  tab.m_unEquipfwId = 0;
  EXPECT_FALSE(tab.OnFenJie());
  EXPECT_EQ(runes().GetAllFwData().size(), 1u);
}

TEST_F(ArrowFwRulesTest, BreakingDownAQualityClearsTheSelection) {
  Own(2);
  Own(2);
  tab.ClickUnEquipFw(1);
  tab.OnFenJieByType(FwQuality::C);
  // Two C runes at 2 card soul each.
  EXPECT_EQ(game::testing::WalletState(wallet()).m_kaHun, 4);
  EXPECT_EQ(LastText(), "获得卡魂:4");
  EXPECT_EQ(tab.m_unEquipfwId, -1);
}

}  // namespace
}  // namespace game

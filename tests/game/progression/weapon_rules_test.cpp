#include "game/progression/weapon_rules.h"

#include "weapon_shop_rune_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

class WeaponRulesTest : public testing::WeaponShopRuneTest {};

TEST_F(WeaponRulesTest, LevelsUpForExactlyTheCost) {
  weapons().SetWeaponData({Weapon(WeaponType::暴击神器, 1), Weapon(WeaponType::攻击神器, 10)});
  game::testing::WalletState(wallet()).m_killNum = 21000;
  EXPECT_TRUE(WeaponRules::ClickLvUp(1));
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 0);
  EXPECT_EQ(weapons().GetWeaponDataByIdx(1)->m_curLev, 11);
  EXPECT_EQ(weapons().GetWeaponDataByIdx(0)->m_curLev, 1);
  EXPECT_TRUE(manager().RecentMessages().empty());
}

TEST_F(WeaponRulesTest, TooFewKillPointsChangesNothing) {
  weapons().SetWeaponData({Weapon(WeaponType::攻击神器, 10)});
  game::testing::WalletState(wallet()).m_killNum = 20999;
  EXPECT_FALSE(WeaponRules::ClickLvUp(0));
  EXPECT_EQ(LastText(), "资源不足!");
  EXPECT_TRUE(LastIsRed());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 20999);
  EXPECT_EQ(weapons().GetWeaponDataByIdx(0)->m_curLev, 10);
}

TEST_F(WeaponRulesTest, TopLevelIsRefusedBeforeTheCostIsLookedAt) {
  // The formula kinds stop at 100 whatever their max level says.
  for (WeaponType type : {WeaponType::攻击神器, WeaponType::暴击伤害神器}) {
    weapons().SetWeaponData({Weapon(type, 100, 500)});
    game::testing::WalletState(wallet()).m_killNum = 0;
    EXPECT_FALSE(WeaponRules::ClickLvUp(0));
    EXPECT_EQ(LastText(), "已达到最高级!");
    EXPECT_EQ(weapons().GetWeaponDataByIdx(0)->m_curLev, 100);
  }
  weapons().SetWeaponData({Weapon(WeaponType::CD神器, 20, 20)});
  game::testing::WalletState(wallet()).m_killNum = 1'000'000;
  EXPECT_FALSE(WeaponRules::ClickLvUp(0));
  EXPECT_EQ(LastText(), "已达到最高级!");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 1'000'000);
}

TEST_F(WeaponRulesTest, LevelNineToTenUsesTheTableCostThenTheFormula) {
  WeaponConfigData w = Weapon(WeaponType::暴击伤害神器, 9);  // table cost at 9: 90
  weapons().SetWeaponData({w});
  game::testing::WalletState(wallet()).m_killNum = 90 + 21000;
  EXPECT_TRUE(WeaponRules::ClickLvUp(0));
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 21000);
  EXPECT_EQ(weapons().GetBuffValue(insType::BjVal, 0), 40.0f);
  EXPECT_TRUE(WeaponRules::ClickLvUp(0));
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 0);
}

TEST_F(WeaponRulesTest, PositionOutsideTheListIsRefused) {
  weapons().SetWeaponData({Weapon(WeaponType::CD神器, 1)});
  EXPECT_FALSE(WeaponRules::ClickLvUp(1));
  EXPECT_FALSE(WeaponRules::ClickLvUp(-1));
}

}  // namespace
}  // namespace game

#include "game/progression/weapon_config_data.h"

#include <gtest/gtest.h>

namespace game {
namespace {

WeaponConfigData Formula(WeaponType type, std::int32_t lev, std::int32_t maxLev = 5) {
  WeaponConfigData w;
  w.m_typ = type;
  w.m_des = "攻击+";
  w.m_maxLev = maxLev;
  w.m_levValu = {11, 12, 13, 14, 15, 16, 17, 18, 19};
  w.m_value = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  w.m_curLev = lev;
  return w;
}

TEST(WeaponConfigData, FormulaKindsReadTheTablesUpToLevelNine) {
  for (WeaponType type : {WeaponType::攻击神器, WeaponType::暴击伤害神器}) {
    const WeaponConfigData w = Formula(type, 9);
    EXPECT_EQ(w.GetValue(), 9);
    EXPECT_EQ(w.GetNeedNum(), 19);
  }
}

TEST(WeaponConfigData, FormulaKindsFollowTheFormulaFromLevelTen) {
  struct Case {
    std::int32_t lev, value, cost;
  };
  for (WeaponType type : {WeaponType::攻击神器, WeaponType::暴击伤害神器}) {
    for (const Case c : {Case{10, 40, 21000}, Case{40, 100, 81000}, Case{99, 218, 199000}, Case{100, 220, 201000}}) {
      const WeaponConfigData w = Formula(type, c.lev);
      EXPECT_EQ(w.GetValue(), c.value) << c.lev;
      EXPECT_EQ(w.GetNeedNum(), c.cost) << c.lev;
    }
  }
}

TEST(WeaponConfigData, FormulaKindsStopAtHundredWhateverMaxLev) {
  for (WeaponType type : {WeaponType::攻击神器, WeaponType::暴击伤害神器}) {
    for (std::int32_t maxLev : {5, 100, 500}) {
      EXPECT_FALSE(Formula(type, 99, maxLev).IsMaxLv());
      EXPECT_TRUE(Formula(type, 100, maxLev).IsMaxLv());
      EXPECT_EQ(Formula(type, 1, maxLev).GetTopLev(), 100);
    }
  }
}

TEST(WeaponConfigData, OtherKindsReadTheTablesAtEveryLevelUpToMaxLev) {
  WeaponConfigData w = Formula(WeaponType::暴击神器, 9, 12);
  w.m_levValu = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  w.m_value = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200};
  EXPECT_EQ(w.GetValue(), 900);
  w.m_curLev = 10;
  EXPECT_EQ(w.GetValue(), 1000);
  EXPECT_EQ(w.GetNeedNum(), 10);
  EXPECT_FALSE(w.IsMaxLv());
  w.m_curLev = 12;
  EXPECT_TRUE(w.IsMaxLv());
  EXPECT_EQ(w.GetNeedNum(), 12);
}

TEST(WeaponConfigData, LevelBeyondTheTableGivesZeroNotAStrayRead) {
  WeaponConfigData w = Formula(WeaponType::CD神器, 30, 40);
  EXPECT_EQ(w.GetValue(), 0);
  EXPECT_EQ(w.GetNeedNum(), 0);
}

TEST(WeaponConfigData, DescriptionShowsNextLevelForFormulaKindsAndValueOtherwise) {
  EXPECT_EQ(Formula(WeaponType::攻击神器, 9).GetDes(), "攻击+10%");
  EXPECT_EQ(Formula(WeaponType::暴击伤害神器, 50).GetDes(), "攻击+51%");
  WeaponConfigData crit = Formula(WeaponType::暴击神器, 3);
  crit.m_des = "暴击率+";
  EXPECT_EQ(crit.GetDes(), "暴击率+3%");
}

TEST(WeaponConfigData, LvUpRaisesTheLevelByOne) {
  WeaponConfigData w = Formula(WeaponType::攻击神器, 9);
  w.LvUp();
  EXPECT_EQ(w.m_curLev, 10);
  EXPECT_EQ(w.GetValue(), 40);
}

}  // namespace
}  // namespace game

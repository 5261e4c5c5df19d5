/*
 * Checks how weapon levels turn into battle bonuses, and how those levels are reset, saved, loaded
 * and described by the catalogue. Most tests put a small weapon list into the fixture's manager
 * with SetWeaponData and then query it. A bonus comes from the table value at the current level of
 * the first weapon of the matching kind: attack and gold multiply the base passed in, while the
 * other kinds return the value itself. A save section holds bare levels, so loading relies on the
 * same list being in place.
 */
#include "game/progression/idle_weapon_manager.h"

#include <set>

#include "game/data/save_io.h"
#include "game/progression/weapon_catalogue.h"
#include "weapon_shop_rune_fixture.h"

namespace game {
namespace {

class IdleWeaponManagerTest : public testing::WeaponShopRuneTest {};

// The table value is divided by 100 and the fraction dropped before it multiplies the base. Level
// 39 gives 98 and so nothing, level 40 gives 100 and so 1000 x 1, level 89 gives 198 and still
// counts once, level 90 gives 200 and counts twice.
TEST_F(IdleWeaponManagerTest, AttackBonusCountsWholeHundredsOfTheBase) {
  struct Case {
    std::int32_t lev;  // value 2 L + 20
    float bonus;
  };
  for (const Case c : {Case{10, 0.0f}, Case{39, 0.0f}, Case{40, 1000.0f}, Case{89, 1000.0f}, Case{90, 2000.0f}}) {
    weapons().SetWeaponData({Weapon(WeaponType::攻击神器, c.lev)});
    EXPECT_EQ(weapons().GetBuffValue(insType::Atk, 1000), c.bonus) << c.lev;
  }
}

TEST_F(IdleWeaponManagerTest, GoldBonusCountsWholeHundredsLikeAttack) {
  WeaponConfigData gold = Weapon(WeaponType::额外金币神器, 2);
  // Level 2 reads index 1, because the table starts with level 1. 150 holds one whole hundred, so
  // a base of 2 gives 2, not 3.
  gold.m_value[1] = 150;
  weapons().SetWeaponData({gold});
  EXPECT_EQ(weapons().GetBuffValue(insType::Money, 2), 2.0f);
  // The table is edited in place without a new SetWeaponData call, so the next query passes only
  // if the bonus is worked out afresh and not cached.
  weapons().GetAllWeaponData()[0].m_value[1] = 99;
  EXPECT_EQ(weapons().GetBuffValue(insType::Money, 2), 0.0f);
}

// Twice 2,000,000,000 is beyond the signed 32-bit limit of 2,147,483,647, so the product must not
// be formed in that type. 4.0e9 has an exact float form, which is why plain equality works.
TEST_F(IdleWeaponManagerTest, LargeBaseDoesNotWrap) {
  weapons().SetWeaponData({Weapon(WeaponType::攻击神器, 100)});  // value 220: twice the base
  EXPECT_EQ(weapons().GetBuffValue(insType::Atk, 2'000'000'000), 4.0e9f);
}

TEST_F(IdleWeaponManagerTest, EachAttributeReadsItsKind) {
  // For these kinds the value is the level minus one. The four levels differ, so reading the wrong
  // weapon would give a wrong number.
  weapons().SetWeaponData({Weapon(WeaponType::暴击神器, 3), Weapon(WeaponType::暴击伤害神器, 4),
                           Weapon(WeaponType::CD神器, 5), Weapon(WeaponType::攻速神器, 6)});
  EXPECT_EQ(weapons().GetBuffValue(insType::Bj, 0), 2.0f);
  EXPECT_EQ(weapons().GetBuffValue(insType::BjVal, 0), 3.0f);
  EXPECT_EQ(weapons().GetBuffValue(insType::CD, 0), 4.0f);
  EXPECT_EQ(weapons().GetBuffValue(insType::Speed, 0), 5.0f);
  // Atk and Money are zero despite the base of 1000 because the list holds no weapon of their
  // kinds.
  for (insType none :
       {insType::Atk, insType::Money, insType::FinAtk, insType::KillMoney, insType::Diamond, insType::Num}) {
    EXPECT_EQ(weapons().GetBuffValue(none, 1000), 0.0f) << static_cast<int>(none);
  }
}

TEST_F(IdleWeaponManagerTest, OnlyTheFirstWeaponOfAKindFeedsTheBonusWhileTheSumCountsAll) {
  WeaponConfigData first = Weapon(WeaponType::暴击神器, 3);  // value 2
  first.isUnlock = false;                                    // counts all the same
  // The CD weapon stands in front so that "first" has to mean first of its kind, not first in the
  // list. The bonus takes 2 from the level 3 weapon, while GetValByType adds 2 and 10.
  weapons().SetWeaponData({Weapon(WeaponType::CD神器, 9), first, Weapon(WeaponType::暴击神器, 11)});
  EXPECT_EQ(weapons().GetBuffValue(insType::Bj, 0), 2.0f);
  EXPECT_EQ(weapons().GetValByType(WeaponType::暴击神器), 12.0);
  EXPECT_TRUE(weapons().FeedsBuff(0));  // the first CD weapon
  EXPECT_TRUE(weapons().FeedsBuff(1));
  EXPECT_FALSE(weapons().FeedsBuff(2));
}

TEST_F(IdleWeaponManagerTest, WeaponsFeedTheArrowFiguresAndTheBow) {
  IdleArrowData& arrow = manager().GetArrowByIdx(4);
  arrow.IsUnlock = true;
  arrow.m_cd = 10.0;
  // The arrow's own buffs are emptied and bj is read before the weapons are set, so the rise of 3
  // comes from the level 4 weapon alone.
  arrow.m_buff.clear();
  const std::int32_t bj = arrow.GetRealBj();
  weapons().SetWeaponData({Weapon(WeaponType::暴击神器, 4), Weapon(WeaponType::攻击神器, 100),
                           Weapon(WeaponType::攻速神器, 3), Weapon(WeaponType::CD神器, 11)});
  // ASSERT stops the test here because the 751 below is built on this table entry; with another
  // number the later checks would only mislead.
  ASSERT_EQ(manager().GetSpendData(4, arrow.Lev).m_atk, 250);  // cfg_ArrowSpend level 1, fifth kind
  EXPECT_EQ(arrow.GetRealBj(), bj + 3);
  EXPECT_EQ(arrow.GetRealAtk(4), 751);                 // 250 + 1 (strengthening) + 500 (the weapon twice the base)
  // 0.1 as a float is about 0.1000000015, so 10 x (1 - share) lands just under 9.
  EXPECT_DOUBLE_EQ(arrow.GetCD(), 8.999999985098839);  // 10 % off, the share in single precision
  manager().FrameStep(0.016f);
  EXPECT_EQ(manager().BowSpeed(), 7.0f);
}

// The weapons begin at levels 50 and 7, so finding 1 on both shows that Init resets levels as well
// as unlocking.
TEST_F(IdleWeaponManagerTest, InitPutsEveryWeaponAtLevelOneUnlocked) {
  weapons().SetWeaponData({Weapon(WeaponType::攻击神器, 50), Weapon(WeaponType::CD神器, 7)});
  weapons().UnlockWeaponByType(WeaponType::NONE);
  weapons().Init();
  for (const WeaponConfigData& w : weapons().GetAllWeaponData()) {
    EXPECT_EQ(w.m_curLev, 1);
    EXPECT_TRUE(w.isUnlock);
  }
}

// Two CD weapons surround one of another kind, so the unlock has to go through the whole list and
// not stop at the first match as the bonus does. An index past the end or below zero gives a null
// pointer, which callers must check for.
TEST_F(IdleWeaponManagerTest, UnlockByTypeSetsEveryWeaponOfThatKind) {
  weapons().SetWeaponData(
      {Weapon(WeaponType::CD神器, 1), Weapon(WeaponType::攻速神器, 1), Weapon(WeaponType::CD神器, 1)});
  weapons().UnlockWeaponByType(WeaponType::CD神器);
  EXPECT_TRUE(weapons().GetWeaponDataByIdx(0)->isUnlock);
  EXPECT_FALSE(weapons().GetWeaponDataByIdx(1)->isUnlock);
  EXPECT_TRUE(weapons().GetWeaponDataByIdx(2)->isUnlock);
  EXPECT_EQ(weapons().GetWeaponDataByIdx(3), nullptr);
  EXPECT_EQ(weapons().GetWeaponDataByIdx(-1), nullptr);
}

TEST_F(IdleWeaponManagerTest, SaveSectionIsOneLevelPerWeaponAndRoundTrips) {
  weapons().SetWeaponData({Weapon(WeaponType::攻击神器, 57), Weapon(WeaponType::CD神器, 20)});
  SaveWriter w;
  weapons().SaveData(w);
  // Two weapons at four bytes each fill the section, leaving no room for a count or a kind, so
  // levels are matched to weapons by position. The 57 in the first byte fixes the order as low
  // byte first.
  ASSERT_EQ(w.Bytes().size(), 8u);
  EXPECT_EQ(w.Bytes()[0], 57);
  // Init pulls both levels down to 1, so the levels found after loading must have come from the
  // bytes.
  weapons().Init();
  SaveReader r(w.Bytes());
  ASSERT_TRUE(weapons().LoadData(r, true));
  EXPECT_EQ(weapons().GetWeaponDataByIdx(0)->m_curLev, 57);
  EXPECT_EQ(weapons().GetWeaponDataByIdx(1)->m_curLev, 20);
}

TEST_F(IdleWeaponManagerTest, LoadRefusesLevelsOutsideTheKindsRangeAndShortData) {
  weapons().SetWeaponData({Weapon(WeaponType::攻击神器, 3), Weapon(WeaponType::CD神器, 4)});
  struct Case {
    std::int32_t first, second;
  };
  // 0 and 101 lie just outside the first weapon's range and 21 just above the second's. In {100,
  // 21} the first level is valid, so checking only the first entry, or using one limit for both
  // kinds, would let it through.
  for (const Case c : {Case{0, 1}, Case{101, 1}, Case{100, 21}, Case{-5, 1}}) {
    SaveWriter w;
    w.WriteInt32(c.first);
    w.WriteInt32(c.second);
    SaveReader r(w.Bytes());
    EXPECT_FALSE(weapons().LoadData(r, false)) << c.first << " " << c.second;
  }
  SaveWriter shortData;
  // A valid level followed by the end of the data. The first weapon must stay at 3 and not become
  // 100, so a refused load leaves even the levels it has already read unapplied.
  shortData.WriteInt32(100);
  SaveReader r(shortData.Bytes());
  EXPECT_FALSE(weapons().LoadData(r, false));
  EXPECT_EQ(weapons().GetWeaponDataByIdx(0)->m_curLev, 3);  // nothing changed
  EXPECT_EQ(weapons().GetWeaponDataByIdx(1)->m_curLev, 4);
}

TEST_F(IdleWeaponManagerTest, ShippedCatalogueHasSevenWeaponsOfSixKindsUnpoweredAtLevelOne) {
  IdleWeaponManager fresh;
  ASSERT_TRUE(fresh.EnsureCatalogue());
  const auto& list = fresh.GetAllWeaponData();
  ASSERT_EQ(list.size(), static_cast<std::size_t>(IdleConfig::WeaponCount));
  std::set<WeaponType> kinds;
  for (const WeaponConfigData& w : list) kinds.insert(w.m_typ);
  // Seven weapons over six kinds means one kind comes twice, and for that kind only the earlier
  // weapon in the list feeds the bonus.
  EXPECT_EQ(kinds.size(), 6u);
  fresh.Init();
  // A new game's weapons change no battle figure until they are levelled.
  for (insType t : {insType::Bj, insType::BjVal, insType::CD, insType::Speed}) {
    EXPECT_EQ(fresh.GetBuffValue(t, 0), 0.0f);
  }
  EXPECT_EQ(fresh.GetBuffValue(insType::Atk, 1000), 0.0f);
  EXPECT_EQ(fresh.GetBuffValue(insType::Money, 1000), 0.0f);
  // Every level a weapon can stand at has a value and a cost.
  for (WeaponConfigData w : list) {
    // w is a copy, so walking its level leaves the manager's list alone. The range includes the
    // top level, which therefore needs a positive cost too.
    for (w.m_curLev = 1; w.m_curLev <= w.GetTopLev(); ++w.m_curLev) {
      EXPECT_GT(w.GetNeedNum(), 0) << w.m_name << " " << w.m_curLev;
    }
  }
}

TEST_F(IdleWeaponManagerTest, CatalogueErrorsNameTheWeaponAndField) {
  std::string error;
  EXPECT_FALSE(WeaponCatalogue::Parse("{\n\"weapons\": [", &error));  // a truncated file
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // prefix test.
  EXPECT_EQ(error.rfind("not valid JSON: ", 0), 0u) << error;
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  const std::string kindOne = R"({"weapons":[{"id":1,"name":"a","description":"","lock_description":"","type":1,
      "icon":"","max_level":1,"costs":[1],"values":[1]}]})";
  // Type 1 is a gap in the numbering. The message names the weapon by its zero-based place in the
  // array, hence 0 although its id is 1.
  EXPECT_FALSE(WeaponCatalogue::Parse(kindOne, &error));
  EXPECT_EQ(error, "weapon 0: \"type\" must be 0 or 2 to 6");
  const std::string shortTable = R"({"weapons":[{"id":1,"name":"a","description":"","lock_description":"","type":2,
      "icon":"","max_level":3,"costs":[1,2],"values":[1,2,3]}]})";
  // A max_level of 3 needs three entries in both tables, so two costs are refused even though
  // there are enough values.
  EXPECT_FALSE(WeaponCatalogue::Parse(shortTable, &error));
  EXPECT_EQ(error, "weapon 0: \"costs\" and \"values\" need at least 3 entries");
  const std::string formulaNine = R"({"weapons":[{"id":1,"name":"a","description":"","lock_description":"","type":0,
      "icon":"","max_level":1,"costs":[1,2,3,4,5,6,7,8,9],"values":[1,2,3,4,5,6,7,8,9]}]})";
  // Tables may be longer than max_level: nine entries for a single level are accepted.
  EXPECT_TRUE(WeaponCatalogue::Parse(formulaNine, &error));
}

}  // namespace
}  // namespace game

/*
 * Checks how a buff slot is rolled, graded and described. Reset draws its type and then a second
 * number whose band decides the value; GetZiZhi turns type and value into a coloured letter, and
 * GetDes puts that letter before the text. The rolls are scripted through the battle fixture,
 * which also fails a test that leaves any of them unused.
 */
#include "game/core/buff.h"

#include "battle_fixture.h"

namespace game {
namespace {

using testing::BattleTest;

class BuffTest : public BattleTest {};

TEST_F(BuffTest, RollMapsEachBandToItsValue) {
  const struct {
    int type, b;
    std::int32_t value;
  } cases[] = {
      {1, 1, 2},  {1, 39, 2}, {1, 40, 2},  {1, 59, 2}, {1, 60, 4}, {1, 84, 4}, {1, 85, 6}, {1, 94, 6},
      {1, 95, 8}, {1, 99, 8}, {2, 39, 1},  {2, 40, 2}, {2, 74, 2}, {2, 75, 3}, {2, 89, 3}, {2, 90, 5},
      {3, 59, 4}, {3, 84, 6}, {3, 90, 10}, {4, 40, 4}, {4, 90, 8}, {5, 75, 6}, {5, 95, 8},
  };
  for (const auto& c : cases) {
    // Type first, then the band number. For type 1, a 59 still gives 2, 60 gives 4, 85 gives 6 and
    // 95 gives 8.
    Script({c.type, c.b});
    Buff buff;
    buff.IsUnLockReset = true;
    buff.isUnlock = true;
    buff.Reset();
    EXPECT_EQ(buff.type, c.type);
    EXPECT_EQ(buff.value, c.value) << "type " << c.type << " b " << c.b;
    // A new roll replaces only type and value; both flags must survive it.
    EXPECT_TRUE(buff.IsUnLockReset);
    EXPECT_TRUE(buff.isUnlock);
  }
}

TEST_F(BuffTest, NewSlotIsAttackTen) {
  const Buff buff;
  EXPECT_EQ(buff.type, 1);
  // Type 1 rolls only 2, 4, 6 or 8, so a slot still holding 10 has no letter.
  EXPECT_EQ(buff.value, 10);
  EXPECT_FALSE(buff.isUnlock);
  EXPECT_FALSE(buff.IsUnLockReset);
}

TEST_F(BuffTest, QualityLetterIsRichText) {
  const struct {
    std::int32_t type, value;
    const char* text;  // nullptr: no letter
  } cases[] = {
      {1, 2, "<color=#FFFFFF><size=25>C</size></color>"},
      {1, 8, "<color=#D20000><size=25>S</size></color>"},
      {2, 5, "<color=#D20000><size=25>S</size></color>"},
      {2, 3, "<color=#CB3D9B><size=25>A</size></color>"},
      {3, 10, "<color=#D20000><b><size=25>S</size></b></color>"},
      {4, 4, "<color=#39E21B><b><size=25>B</size></b></color>"},
      {5, 6, "<color=#CB3D9B><b><size=25>A</size></b></color>"},
      {1, 10, nullptr},
      {3, 8, nullptr},
      {6, 2, nullptr},
      {0, 2, nullptr},
  };
  for (const auto& c : cases) {
    Buff buff;
    buff.type = c.type;
    buff.value = c.value;
    // The letter depends on both numbers: 8 is an S for type 1 but no grade at all for type 3.
    // Types 3 to 5 are also set in bold.
    const auto letter = buff.GetZiZhi();
    if (c.text == nullptr) {
      EXPECT_FALSE(letter.has_value()) << c.type << "/" << c.value;
    } else {
      EXPECT_EQ(letter.value_or("(none)"), c.text);
    }
  }
}

TEST_F(BuffTest, DescriptionJoinsLetterPrefixAndValue) {
  Buff buff;
  buff.type = 1;
  buff.value = 2;
  EXPECT_EQ(buff.GetDes(), "<color=#FFFFFF><size=25>C</size></color><size=20>  攻击力+2%</size>");
  buff.type = 4;
  buff.value = 6;
  EXPECT_EQ(buff.GetDes(), "<color=#CB3D9B><b><size=25>A</size></b></color><size=20>  金币加成:6%</size>");
  buff.type = 1;
  buff.value = 10;  // a loaded value outside the row: no letter
  EXPECT_EQ(buff.GetDes(), "<size=20>  攻击力+10%</size>");
  buff.type = 6;
  buff.value = 5;
  // An unknown type has neither letter nor prefix, so the whole description is empty.
  EXPECT_EQ(buff.GetDes(), "");
}

}  // namespace
}  // namespace game

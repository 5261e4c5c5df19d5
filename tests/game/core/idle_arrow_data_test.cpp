/*
 * Exercises one arrow's numbers: which slots are open, what they add to damage, crit and
 * cool-down, and what rerolling them costs. The arrow's level opens slots, open slots feed the
 * sums, and the sums feed `GetDamage` and `GetCD`. Damage and rerolls draw random numbers in a
 * fixed order, so tests script the draws; a changed order in the code breaks them. Rerolls also
 * touch the shared wallet, the message list and the save file.
 */
#include "game/core/idle_arrow_data.h"

#include "battle_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

using testing::BattleTest;
using testing::Slots;

// All ten slots are filled alike, so the level alone decides how many count. Slots start out
// locked against rerolling, which is why the reroll tests first call `UnlockAllResetLock`.
class IdleArrowDataTest : public BattleTest {
 protected:
  // An unlocked arrow of `type` at `lev` with ten slots of the given kind and value.
  static IdleArrowData Arrow(ArrowType type, std::int32_t lev, insType slotType, std::int32_t slotValue) {
    IdleArrowData a;
    a.m_type = type;
    a.IsUnlock = true;
    a.Lev = lev;
    a.m_buff = Slots(slotType, slotValue);
    return a;
  }
};

// Slot i needs level 20 x i: slot 1 opens at 20 and slot 9 at 180, while slot 0 is open from the
// start. An index outside 0 to 9 is reported as closed, and a locked arrow has no open slot at any
// level.
TEST_F(IdleArrowDataTest, SlotOpensEveryTwentyLevels) {
  const struct {
    bool unlock;
    std::int32_t lev;
    int index;
    bool open;
  } cases[] = {
      {true, 1, 0, true},     {true, 1, 1, false},    {true, 19, 1, false}, {true, 20, 1, true},
      {true, 179, 9, false},  {true, 180, 9, true},   {true, 999, 9, true}, {false, 999, 0, false},
      {true, 999, 10, false}, {true, 999, -1, false},
  };
  for (const auto& c : cases) {
    IdleArrowData a = Arrow(ArrowType::普通箭矢, c.lev, insType::Atk, 2);
    a.IsUnlock = c.unlock;
    EXPECT_EQ(a.IsBuffUnlocked(c.index), c.open) << "lev " << c.lev << " slot " << c.index;
  }
}

TEST_F(IdleArrowDataTest, SumsCountOpenSlotsOnly) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 19, insType::Bj, 3);  // only slot 0 open
  EXPECT_EQ(a.GetBuffBjRate(), 3.0);
  a.Lev = 40;  // slots 0, 1, 2
  EXPECT_EQ(a.GetBuffBjRate(), 9.0);
  a.m_buff[1].type = static_cast<std::int32_t>(insType::BjVal);
  a.m_buff[1].value = 10;
  a.m_buff[2].type = static_cast<std::int32_t>(insType::CD);
  a.m_buff[2].value = 1;
  // Each getter adds up the slots of its own kind only, so the three open slots now give 3, 10 and
  // 1 instead of one shared sum.
  EXPECT_EQ(a.GetBuffBjRate(), 3.0);
  EXPECT_EQ(a.GetBuffBjValue(), 10.0);
  EXPECT_EQ(a.GetBuffCd(), 1.0);

  IdleArrowData atk = Arrow(ArrowType::普通箭矢, 20, insType::Atk, 10);  // two open slots
  // Each slot's share is a single-precision number: 0.1f, not 0.1.
  EXPECT_DOUBLE_EQ(atk.GetBuffAtk(100.0), 20.000000298023224);
  EXPECT_NE(atk.GetBuffAtk(100.0), 20.0);
  IdleArrowData money = Arrow(ArrowType::普通箭矢, 1, insType::Money, 8);
  EXPECT_DOUBLE_EQ(money.GetMainMoney(50.0), 3.999999910593033);  // 0.08f x 50
  // Money slots do not count as attack, so tests below use them as filler that leaves damage
  // alone.
  EXPECT_EQ(money.GetBuffAtk(50.0), 0.0);
}

// With no open slot the price falls back to the base of 25, and nothing can be rerolled even
// though the locks were lifted. Passing true to `CanResetOne` also posts the reason as a message.
TEST_F(IdleArrowDataTest, LockedArrowHasNoOpenSlots) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 999, insType::Bj, 5);
  a.IsUnlock = false;
  a.UnlockAllResetLock();
  EXPECT_EQ(a.GetBuffBjRate(), 0.0);
  EXPECT_EQ(a.GetResetOneMoney(), 25);
  EXPECT_TRUE(a.GetUnlockBuff().empty());
  EXPECT_FALSE(a.CanResetOne(true));
  EXPECT_EQ(LastText(), "无可用条目");
}

// Final-damage slots do not add up: the open one with the highest index replaces the others.
// Values 4 and 6 in slots 0 and 1 give 6, and swapped they give 4. Without such a slot the result
// is 0.
TEST_F(IdleArrowDataTest, LatestFinalDamageSlotWins) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 20, insType::Atk, 2);
  EXPECT_EQ(a.GetMainDamage(), 0.0);
  a.m_buff[0] = Slots(insType::FinAtk, 4)[0];
  a.m_buff[1] = Slots(insType::FinAtk, 6)[0];
  EXPECT_EQ(a.GetMainDamage(), 6.0);
  std::swap(a.m_buff[0], a.m_buff[1]);
  EXPECT_EQ(a.GetMainDamage(), 4.0);
  a.Lev = 19;  // the later slot closes: the earlier one counts
  EXPECT_EQ(a.GetMainDamage(), 6.0);
  a.m_buff[9] = Slots(insType::FinAtk, 8)[0];  // closed: ignored
  EXPECT_EQ(a.GetRealOtherDamge(), 6);
}

TEST_F(IdleArrowDataTest, NormalHitAddsSlotsStrengtheningAndFinalDamage) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 1, insType::Atk, 10);  // slot 0: +10 % attack
  a.m_bjL = 20;
  a.m_qhLv = 3;                                            // the hit uses 3 * 3 = 9, not 3^2.2
  // A roll is critical only when it is strictly below the rate, so 20 against 20 is a normal hit.
  Script({20});                                            // not below the crit rate 20
  EXPECT_DOUBLE_EQ(a.GetDamage(100), 119.00000014901161);  // 0.1f x 100 + (100 + 9)

  a.m_buff[0] = Slots(insType::FinAtk, 10)[0];
  Script({99});
  // The final-damage share is taken from the strengthened attack of 109, whereas the attack slot
  // above took its share from the plain 100.
  EXPECT_DOUBLE_EQ(a.GetDamage(100), 119.90000016242266);  // 109 + 109 x 0.1f
}

// The first call reaches the limit and the second must leave it there; a plain increment would
// overflow a signed integer, which is undefined behaviour.
TEST_F(IdleArrowDataTest, StrengtheningStopsAtTheInt32Limit) {
  IdleArrowData a;
  a.m_qhLv = std::numeric_limits<std::int32_t>::max() - 1;  // as a save may hold it
  a.UpQhLv();
  a.UpQhLv();
  EXPECT_EQ(a.m_qhLv, std::numeric_limits<std::int32_t>::max());
}

// The sign marks a critical hit, its size is the damage. A new arrow's strengthening adds 1 to the
// attack, and the crit damage is 150 + 50 = 200 %, so 101 becomes -202.
TEST_F(IdleArrowDataTest, CriticalHitIsNegativeAndScaledByCritDamage) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 1, insType::BjVal, 50);  // +50 % crit damage
  a.m_bjL = 20;
  a.m_bjSh = 150;
  Script({19});
  EXPECT_EQ(a.GetDamage(100), 101.0 * (200.0 / -100.0));

  a.m_buff = Slots(insType::Bj, 1);
  a.m_bjSh = 100;  // a critical hit as strong as a normal one, still marked
  Script({20});    // crit rate 20 + 1
  EXPECT_EQ(a.GetDamage(100), -101.0);
  Script({21});
  EXPECT_EQ(a.GetDamage(100), 101.0);
}

TEST_F(IdleArrowDataTest, KindRulesOfDamageLuckyAndEndlessArrows) {
  IdleArrowData damage = Arrow(ArrowType::伤害箭, 1, insType::Money, 2);
  Script({99});
  // This kind adds a fifth of the attack on top: 101 + 20 = 121. The share is computed in single
  // precision, so the expected value is too.
  EXPECT_EQ(damage.GetDamage(100), (100.0 + 1.0) + static_cast<double>(100.0f * 0.2f));

  IdleArrowData lucky = Arrow(ArrowType::幸运箭, 1, insType::Money, 2);
  lucky.m_bjL = 10;
  lucky.m_bjSh = 150;
  // A lucky roll below 30 doubles the hit, so 29 gives 2 x 101 and 30 leaves it at 101.
  Script({99, 29});  // the crit roll comes first, then the lucky roll
  EXPECT_EQ(lucky.GetDamage(100), 202.0);
  Script({99, 30});
  EXPECT_EQ(lucky.GetDamage(100), 101.0);
  Script({0, 0});  // critical and lucky
  // Both effects multiply: 101 x 1.5 x 2 = 303, negative because it is critical.
  EXPECT_EQ(lucky.GetDamage(100), -303.0);

  IdleArrowData endless = Arrow(ArrowType::无尽刃, 1, insType::Money, 2);
  endless.m_bjL = 5;
  endless.m_bjSh = 100;
  // This kind adds 10 to the crit rate and 50 to the crit damage, so the roll of 14 is critical
  // against 15 and gives 101 x 1.5.
  EXPECT_EQ(endless.GetRealBj(), 15);
  EXPECT_EQ(endless.GetRealBjValue(), 150);
  Script({14});
  EXPECT_EQ(endless.GetDamage(100), -151.5);
  Script({15});
  EXPECT_EQ(endless.GetDamage(100), 101.0);
}

// Two hits use up the four numbers, two draws each: 9 is below the rate of 10 and 10 is not. The
// third hit finds the script empty and throws, which shows that nothing falls back to another
// source.
TEST_F(IdleArrowDataTest, RollsComeFromTheEngineSource) {
  IdleArrowData lucky = Arrow(ArrowType::幸运箭, 1, insType::Money, 2);
  lucky.m_bjL = 10;
  auto script = std::make_shared<engine::ScriptedRandom>(std::initializer_list<int>{9, 29, 10, 29});
  engine::ScopedRandomSource scoped(script);
  EXPECT_EQ(lucky.GetDamage(100), -202.0);  // critical at 100 %, then lucky
  EXPECT_EQ(lucky.GetDamage(100), 202.0);
  EXPECT_EQ(script->intDraws(), 4u);
  EXPECT_THROW((void)lucky.GetDamage(100), engine::ScriptedRandomError);
}

// The third argument is a percentage off the cool-down: 50 turns 10 into 5 and 100 leaves nothing.
// A zero cool-down needs care, since the remaining share is otherwise a division by the cool-down.
TEST_F(IdleArrowDataTest, CoolDownWithFullWeaponBonusIsZero) {
  EXPECT_EQ(IdleArrowData::CoolDown(10.0, 0.0, 100.0f), 0.0);
  EXPECT_EQ(IdleArrowData::CoolDown(10.0, 0.0, 50.0f), 5.0);
  // The slot sum is used unscaled: one CD slot of 1 removes the whole cool-down.
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 1, insType::CD, 1);
  a.m_cd = 8;
  EXPECT_EQ(a.GetCD(), 0.0);
  a.Tick(1.0f / 60.0f);
  EXPECT_TRUE(a.IsCanUse);
  EXPECT_EQ(a.m_timer, 0.0);
  EXPECT_EQ(a.GetCDValue(), 0.0f);  // no cool-down left to show, not 0/0
}

// The share shown is what remains: after 2.5 of 10 it is 0.75, and the text cuts 7.5 to "7".
// Reaching the full time sets the arrow ready and clears the timer, so the next cool-down starts
// from zero.
TEST_F(IdleArrowDataTest, TickRunsTheCoolDownOnce) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 1, insType::Atk, 2);
  a.m_cd = 10;
  a.Tick(2.5f);
  EXPECT_FALSE(a.IsCanUse);
  EXPECT_FLOAT_EQ(a.GetCDValue(), 0.75f);
  EXPECT_EQ(a.GetCdStr(), "7");
  a.Tick(7.5f);
  EXPECT_TRUE(a.IsCanUse);
  EXPECT_EQ(a.m_timer, 0.0);
  a.Tick(5.0f);  // ready arrows do not count on
  EXPECT_EQ(a.m_timer, 0.0);
  a.UseSkill();
  EXPECT_FALSE(a.IsCanUse);
}

TEST_F(IdleArrowDataTest, SingleRerollPriceGrowsWithLockedOpenSlots) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 40, insType::Atk, 2);  // slots 0..2 open
  // Each locked open slot adds 35 to the base of 25, so three make 130.
  EXPECT_EQ(a.GetResetOneMoney(), 25 + 35 * 3);
  a.UnlockAllResetLock();
  EXPECT_EQ(a.GetResetOneMoney(), 25);
  EXPECT_FALSE(a.m_buff[3].IsUnLockReset);  // closed slots keep their flag
  a.ChangeResetLock(1);
  EXPECT_TRUE(a.IsResetLocked(1));
  // With slot 1 locked again, 25 + 35 is due and only slots 0 and 2 remain to be drawn. Rerolling
  // all slots costs the base price.
  EXPECT_EQ(a.GetResetOneMoney(), 60);
  EXPECT_EQ(a.GetUnlockBuff(), (std::vector<std::int32_t>{0, 2}));
  EXPECT_EQ(a.GetResetAllMoney(), 25);
}

TEST_F(IdleArrowDataTest, SingleRerollSpendsAndRollsOneFreeSlot) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 40, insType::Atk, 2);
  a.UnlockAllResetLock();
  a.ChangeResetLock(1);
  // The draws are the position in the list of free slots, then the kind, then the roll for the
  // value. Position 1 in the list {0, 2} is slot 2.
  Script({1, 3, 95});  // the second free slot (index 2) becomes crit damage 10
  a.ResetOne();
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1300 - 60);
  EXPECT_EQ(a.m_buff[2].type, 3);
  EXPECT_EQ(a.m_buff[2].value, 10);
  EXPECT_EQ(a.m_buff[0].value, 2);
  EXPECT_EQ(a.m_buff[1].value, 2);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));  // a diamond spend writes the save
}

// A refused reroll must leave diamonds, slots and save file as they were.
TEST_F(IdleArrowDataTest, RerollRefusalsChangeNothing) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 40, insType::Atk, 2);
  game::testing::WalletState(wallet()).m_diamod = 129;  // the single reroll costs 130 with three locked slots
  // With false the check stays silent; `ResetOne` posts the message itself. At 129 the price is
  // what stops it, although no slot is free either, so the price is checked before the slots.
  EXPECT_FALSE(a.CanResetOne(false));
  EXPECT_TRUE(manager().RecentMessages().empty());
  a.ResetOne();
  EXPECT_EQ(LastText(), "货币不足");
  EXPECT_EQ(manager().RecentMessages().back().color, IdleColor::Red());

  game::testing::WalletState(wallet()).m_diamod = 130;
  a.ResetOne();  // affordable, but every open slot is locked
  EXPECT_EQ(LastText(), "无可用条目");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 130);

  // Rerolling everything is refused while an open slot is locked, even with enough diamonds.
  a.ResetAll();
  EXPECT_EQ(LastText(), "有锁定的条目");
  game::testing::WalletState(wallet()).m_diamod = 24;
  a.UnlockAllResetLock();
  a.ResetAll();
  EXPECT_EQ(LastText(), "货币不足");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 24);
  for (const Buff& b : a.m_buff) EXPECT_EQ(b.value, 2);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(IdleArrowDataTest, FullRerollRollsEveryFreeSlot) {
  IdleArrowData a = Arrow(ArrowType::普通箭矢, 40, insType::Atk, 2);
  a.UnlockAllResetLock();
  // Each of the three free slots takes a kind and a value roll. Slot 3 is still closed at level
  // 40, so it takes no draw and keeps its value.
  Script({2, 90, 2, 90, 2, 90});
  a.ResetAll();
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1300 - 25);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a.m_buff[i].value, 5) << i;
  EXPECT_EQ(a.m_buff[3].value, 2);
}

}  // namespace
}  // namespace game

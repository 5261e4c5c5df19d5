/*
 * These tests exercise the wallet: grants that the clock can refuse, spending that it cannot,
 * rewarded ads, timed boosts and the wallet's section of the save file. WalletState opens the
 * holdings for direct reading and writing, so a test can plant a state and then run one operation
 * on it. Ads go through the Watch calls, which check cooldown, limit or running timer before the
 * matching success handler pays; some tests call the handler directly to skip those checks. Time
 * moves only through Tick, and a refusal is seen in the last message shown.
 */
#include "game/core/idle_res_manager.h"

#include <fstream>
#include <iterator>

#include "battle_fixture.h"
#include "game/session/save_file.h"
#include "game/data/save_io.h"
#include "game/progression/idle_weapon_manager.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

using testing::BattleTest;

// Adds reading of the save file to the battle fixture, so that tests can compare what is on disk
// with what is in memory.
class IdleResManagerTest : public BattleTest {
 protected:
  // Reads the file in binary mode, which keeps the platform from translating bytes and shifting
  // the offsets used below.
  [[nodiscard]] std::vector<std::uint8_t> SavedBytes() const {
    std::ifstream in(SavePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The diamonds held in the file: the resource section follows the 713 header bytes and the
  // weapon levels, then its version and the gold.
  [[nodiscard]] std::int32_t SavedDiamonds() const {
    const auto bytes = SavedBytes();
    // Each weapon level takes 4 bytes, and the 12 are the 4-byte version plus the 8-byte gold.
    // With 10 weapons the diamonds start 40 + 12 = 52 bytes after the constant. Call this only
    // once a save exists and while the weapon list is the one it was written with.
    const std::size_t at =
        SaveFile::kHeaderAndArrowsSize + 4 * IdleWeaponManager::GetInstance().GetAllWeaponData().size() + 12;
    SaveReader r(bytes.data() + at, bytes.size() - at);
    std::int32_t v = -1;
    EXPECT_TRUE(r.ReadInt32(v));
    return v;
  }
};

// A constructed wallet and a new game differ: Init moves the ad reward from 50 to 200 and clears
// two holdings that construction sets to 1.
TEST_F(IdleResManagerTest, ConstructionAndNewGameValues) {
  IdleResManager fresh;
  EXPECT_EQ(game::testing::WalletState(fresh).m_diamod, 1300);
  EXPECT_EQ(game::testing::WalletState(fresh).m_keyB, 1);
  EXPECT_EQ(game::testing::WalletState(fresh).m_JingHua, 1);
  EXPECT_EQ(game::testing::WalletState(fresh).m_curDiamonds, 50);
  EXPECT_EQ(fresh.GetMaxDiamonds(), 5000);
  // Values are planted in three fields to see which of them Init resets: the gold goes back to 0
  // and the other two stay.
  game::testing::WalletState(fresh).m_keyC = 4;
  game::testing::WalletState(fresh).m_speedTimer = 9;
  game::testing::WalletState(fresh).m_money = 77;
  fresh.Init();
  EXPECT_EQ(game::testing::WalletState(fresh).m_money, 0.0);
  EXPECT_EQ(game::testing::WalletState(fresh).m_diamod, 1300);
  EXPECT_EQ(fresh.GetCurDiamonds(), 200);
  EXPECT_EQ(game::testing::WalletState(fresh).m_keyB, 0);
  EXPECT_EQ(game::testing::WalletState(fresh).m_JingHua, 0);
  EXPECT_EQ(game::testing::WalletState(fresh).m_keyC, 4);  // untouched by a new game
  EXPECT_EQ(game::testing::WalletState(fresh).m_speedTimer, 9.0);
}

TEST_F(IdleResManagerTest, RefusesGrantWithoutNetworkTime) {
  clock().m_isGetServer = false;
  wallet().AddCostItem(IdleResType::Money, 500);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 0.0);
  EXPECT_EQ(LastText(), "暂未获取网络时间");
  EXPECT_EQ(manager().RecentMessages().back().color, IdleColor::Red());
  // Both clock checks would now fail. The message shows that missing network time is tested before
  // a distrusted clock.
  clock().m_isServerTrue = false;  // the first check wins
  wallet().AddCostItem(IdleResType::Diamon, 5);
  EXPECT_EQ(LastText(), "暂未获取网络时间");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1300);
  // A granted diamond writes the save, so the absence of a file shows that the refusal comes
  // before any write.
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

// Network time is present here, so the second check alone refuses the grant and shows its own
// message.
TEST_F(IdleResManagerTest, RefusesGrantWhenClockDistrusted) {
  clock().m_isServerTrue = false;
  wallet().AddCostItem(IdleResType::KillNum, 1);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 0);
  EXPECT_EQ(LastText(), "检测到时间异常");
}

TEST_F(IdleResManagerTest, GrantsReachTheirOwnField) {
  // Each type is paired with a pointer to the field it must change, so one loop can catch a type
  // routed to the wrong holding.
  const struct {
    IdleResType type;
    std::int32_t IdleResManager::Holdings::*field;
  } cases[] = {
      {IdleResType::KillNum, &IdleResManager::Holdings::m_killNum},
      {IdleResType::Key1, &IdleResManager::Holdings::m_keyA},
      {IdleResType::Key2, &IdleResManager::Holdings::m_keyB},
      {IdleResType::KH, &IdleResManager::Holdings::m_kaHun},
      {IdleResType::JingHua, &IdleResManager::Holdings::m_JingHua},
      {IdleResType::Key3, &IdleResManager::Holdings::m_keyC},
      {IdleResType::Diamon, &IdleResManager::Holdings::m_diamod},
  };
  for (const auto& c : cases) {
    // The holdings do not all start at zero, so the change is measured against the value before
    // the grant.
    const std::int32_t before = game::testing::WalletState(wallet()).*c.field;
    wallet().AddCostItem(c.type, 3);
    EXPECT_EQ(game::testing::WalletState(wallet()).*c.field, before + 3) << static_cast<int>(c.type);
    EXPECT_EQ(wallet().GetCostNum(c.type), before + 3);
  }
  // Gold is handled apart because it is a double and a second field follows it: 500 + 250 shows in
  // both.
  wallet().AddCostItem(IdleResType::Money, 500);
  wallet().AddCostItem(IdleResType::Money, 250);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 750.0);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_valMoney, 750);
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  // None and the value 8 name no holding to pay into. Both are ignored without a message, and
  // asking for the amount of None yields 0.
  wallet().AddCostItem(IdleResType::None, 9);
  wallet().AddCostItem(static_cast<IdleResType>(8), 9);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds);
  EXPECT_EQ(wallet().GetCostNum(IdleResType::None), 0.0);
  EXPECT_TRUE(manager().RecentMessages().empty());
}

// The order matters to callers: a diamond grant is on disk only after the next save, so whoever
// needs it kept must save again.
TEST_F(IdleResManagerTest, DiamondGrantWritesTheSaveBeforeAdding) {
  wallet().AddCostItem(IdleResType::Diamon, 100);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1400);
  EXPECT_EQ(SavedDiamonds(), 1300);  // the file holds the amount before the grant
  manager().SaveByBin();
  EXPECT_EQ(SavedDiamonds(), 1400);
}

// The price check includes equality: 1300 diamonds cover 1300 but not 1301.
TEST_F(IdleResManagerTest, DiamondSpendWritesTheSaveAfterSubtracting) {
  ASSERT_TRUE(wallet().HasEncough(IdleResType::Diamon, 1300));
  EXPECT_FALSE(wallet().HasEncough(IdleResType::Diamon, 1301));
  wallet().SpendCostItem(IdleResType::Diamon, 25);
  EXPECT_EQ(SavedDiamonds(), 1275);
  // 1275 - 2000 gives -725. Spending does not test the balance, so the caller has to ask
  // HasEncough first.
  wallet().SpendCostItem(IdleResType::Diamon, 2000);  // no check and no floor
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, -725);
}

// Neither the price check nor spending looks at the clock. Gold is compared with its fraction, so
// 10.5 covers 10 but not 11, and None is never affordable, even at a price of 0.
TEST_F(IdleResManagerTest, PricesAreNeverGated) {
  clock().m_isGetServer = false;
  game::testing::WalletState(wallet()).m_money = 10.5;
  EXPECT_TRUE(wallet().HasEncough(IdleResType::Money, 10));
  EXPECT_FALSE(wallet().HasEncough(IdleResType::Money, 11));
  EXPECT_FALSE(wallet().HasEncough(IdleResType::None, 0));
  wallet().SpendCostItem(IdleResType::Money, 10);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 0.5);
  wallet().SpendCostItem(IdleResType::None, 10);
  EXPECT_TRUE(manager().RecentMessages().empty());
}

TEST_F(IdleResManagerTest, DiamondAdPaysMoreEachTimeUpToTheDailyLimit) {
  // Init sets the stored reward to 200. An ad raises it by 50 before paying, so the first pays 250
  // and the second 300.
  wallet().Init();
  wallet().WatchDiamonds();
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1300 + 250);
  EXPECT_EQ(wallet().GetCurWatchNum(), 1);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));

  // The cooldown is 120 seconds: with 119 gone the ad is refused and not played, and one more
  // second frees it.
  wallet().Tick(119.0f);
  wallet().WatchDiamonds();
  EXPECT_EQ(LastText(), "广告CD中！");
  EXPECT_EQ(ads().PlayedCount(), 1);
  wallet().Tick(1.0f);
  wallet().WatchDiamonds();
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1300 + 250 + 300);

  // Eight more ads bring the day's total to ten, each after a full cooldown.
  for (int i = 2; i < 10; ++i) {
    wallet().Tick(120.0f);
    wallet().WatchDiamonds();
  }
  EXPECT_EQ(wallet().GetCurWatchNum(), 10);
  // The cooldown is run out first so that the daily limit is what refuses, and the messages are
  // cleared so that the text checked comes from this call.
  wallet().Tick(120.0f);
  manager().ClearMessages();
  wallet().WatchDiamonds();  // the 11th of the day
  EXPECT_EQ(LastText(), "已达最大广告次数！");
  EXPECT_EQ(ads().PlayedCount(), 10);
}

// 2980 + 50 would be 3030 and is cut to 3000. Both calls pay the capped amount, 6000 together,
// because the reward is raised and capped before it is paid.
TEST_F(IdleResManagerTest, DiamondAdRewardStopsGrowingAt3000) {
  game::testing::WalletState(wallet()).m_curDiamonds = 2980;
  wallet().OnWatchDiamondsSuccess();
  EXPECT_EQ(wallet().GetCurDiamonds(), 3000);
  wallet().OnWatchDiamondsSuccess();
  EXPECT_EQ(wallet().GetCurDiamonds(), 3000);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1300 + 6000);
}

// The grant is refused after the ad has played, yet the count, the raised reward and the cooldown
// all stay as if it had paid.
TEST_F(IdleResManagerTest, DiamondAdWithoutNetworkTimeUsesUpTheAd) {
  clock().m_isGetServer = false;
  wallet().Init();
  wallet().WatchDiamonds();
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1300);
  EXPECT_EQ(wallet().GetCurWatchNum(), 1);
  EXPECT_EQ(wallet().GetCurDiamonds(), 250);
  EXPECT_GT(game::testing::WalletState(wallet()).m_watchTimer, 0.0f);
}

TEST_F(IdleResManagerTest, BoostAdRefusedWhileItsTimerRuns) {
  wallet().WatchSpeed();
  EXPECT_TRUE(wallet().IsSpeed());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_speedTimer, 1200.0);
  // One second is left on the timer, enough to refuse another ad and leave the counter at 1.
  wallet().Tick(1199.0f);
  wallet().WatchSpeed();
  EXPECT_EQ(LastText(), "当前BUFF正在执行!");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_doubleSpeedNum, 1);
  wallet().Tick(1.0f);  // the timer reaches 0: the flag stays until it falls below
  EXPECT_TRUE(wallet().IsSpeed());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_speedTimer, 0.0);
  // The refusal depends on the timer and not on the flag: at exactly 0 the boost is still on, yet
  // a new ad is accepted. The second boost lasts 1200 + 60 = 1260 seconds.
  wallet().WatchSpeed();
  EXPECT_EQ(game::testing::WalletState(wallet()).m_speedTimer, 1260.0);
  EXPECT_EQ(ads().PlayedCount(), 2);

  // The three boosts have separate timers, so the running speed boost does not block these two.
  wallet().WatchDoubleDamage();
  wallet().WatchDoubleMoney();
  manager().ClearMessages();
  wallet().WatchDoubleDamage();
  EXPECT_EQ(LastText(), "当前BUFF正在执行!");
  wallet().WatchDoubleMoney();
  EXPECT_EQ(LastText(), "当前BUFF正在执行!");
  EXPECT_TRUE(wallet().IsDoubleDamage());
  EXPECT_TRUE(wallet().IsDoubleMoney());
}

TEST_F(IdleResManagerTest, BoostLengthGrowsAMinuteAndCapsAt7200Seconds) {
  const struct {
    std::int32_t counterBefore;
    double seconds;
    // The length is 1200 seconds plus 60 for each earlier ad, at most 7200: 99 earlier ads give
    // 1200 + 5940 = 7140. The counter stops at 100, and a larger stored one such as 500 is brought
    // back to it.
    std::int32_t counterAfter;
  } cases[] = {{0, 1200, 1}, {1, 1260, 2}, {99, 7140, 100}, {100, 7200, 100}, {500, 7200, 100}};
  for (const auto& c : cases) {
    game::testing::WalletState(wallet()).m_doubleDamageNum = c.counterBefore;
    wallet().OnWatchDamageSuccess();
    EXPECT_EQ(game::testing::WalletState(wallet()).m_doubleDamageTimer, c.seconds) << c.counterBefore;
    EXPECT_EQ(game::testing::WalletState(wallet()).m_doubleDamageNum, c.counterAfter);
  }
}

TEST_F(IdleResManagerTest, BoostsEndWhenTheirTimerFallsBelowZero) {
  wallet().OnWatchSpeedSuccess();
  wallet().OnWatchMoneySuccess();
  wallet().OnWatchDamageSuccess();
  // A half is exact in binary, so the tick below lands on 0 precisely and tests the boundary,
  // where the boost still holds.
  game::testing::WalletState(wallet()).m_doubleMoneyTimer = 0.5;
  wallet().Tick(0.5f);
  EXPECT_TRUE(wallet().IsDoubleMoney());
  wallet().Tick(0.01f);
  EXPECT_FALSE(wallet().IsDoubleMoney());
  EXPECT_TRUE(wallet().IsSpeed());
  EXPECT_TRUE(wallet().IsDoubleDamage());
  EXPECT_LT(game::testing::WalletState(wallet()).m_doubleMoneyTimer, 0.0);
  const double stopped = game::testing::WalletState(wallet()).m_doubleMoneyTimer;
  // The timer keeps its small negative value. Without the stop it would drift further down with
  // every tick.
  wallet().Tick(1.0f);  // an ended boost no longer counts down
  EXPECT_EQ(game::testing::WalletState(wallet()).m_doubleMoneyTimer, stopped);
}

TEST_F(IdleResManagerTest, ResourceSectionRoundTripsWithQuarterTimers) {
  game::testing::WalletState(wallet()).m_money = 12345.5;
  game::testing::WalletState(wallet()).m_diamod = 77;
  game::testing::WalletState(wallet()).m_kaHun = 9;
  game::testing::WalletState(wallet()).m_keyC = 3;
  game::testing::WalletState(wallet()).m_watchVideoNum = 4;
  game::testing::WalletState(wallet()).m_speedTimer = 400;
  game::testing::WalletState(wallet()).m_isSpeed = true;
  game::testing::WalletState(wallet()).m_doubleMoneyNum = 6;
  SaveWriter w;
  wallet().SaveData(w);
  // That is 27 bytes more than the old layout built in the next test, which has 4 + 8 + 12 * 4 =
  // 60. A change in this size moves whatever follows the section in the save.
  ASSERT_EQ(w.Bytes().size(), 87u);

  IdleResManager loaded;
  SaveReader r(w.Bytes());
  ASSERT_TRUE(loaded.LoadData(r, false));
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(game::testing::WalletState(loaded).m_money, 12345.5);
  EXPECT_EQ(game::testing::WalletState(loaded).m_diamod, 77);
  EXPECT_EQ(game::testing::WalletState(loaded).m_kaHun, 9);
  EXPECT_EQ(game::testing::WalletState(loaded).m_keyC, 3);
  EXPECT_EQ(game::testing::WalletState(loaded).m_watchVideoNum, 4);
  EXPECT_EQ(game::testing::WalletState(loaded).m_doubleMoneyNum, 6);
  // A timer comes back as a quarter of what it was: 400 seconds become 100. The flag is stored
  // separately and returns unchanged.
  EXPECT_EQ(game::testing::WalletState(loaded).m_speedTimer, 100.0);
  EXPECT_TRUE(game::testing::WalletState(loaded).m_isSpeed);

  // The first reader is used up, so the same bytes are read again from the start, now with the
  // new-day argument set.
  SaveReader again(w.Bytes());
  ASSERT_TRUE(loaded.LoadData(again, true));  // a new day clears the ad count
  EXPECT_EQ(game::testing::WalletState(loaded).m_watchVideoNum, 0);
}

TEST_F(IdleResManagerTest, OldResourceSectionsLackTimersAndFlags) {
  SaveWriter w;
  w.WriteInt32(1);
  w.WriteDouble(5.0);
  // The numbers 1 to 12 reveal the order of the fields: the first read is the diamonds and the
  // last is m_kaHun.
  for (int i = 0; i < 12; ++i) w.WriteInt32(i + 1);
  IdleResManager loaded;
  game::testing::WalletState(loaded).m_speedTimer = 0;
  SaveReader r(w.Bytes());
  ASSERT_TRUE(loaded.LoadData(r, false));
  EXPECT_EQ(game::testing::WalletState(loaded).m_diamod, 1);
  EXPECT_EQ(game::testing::WalletState(loaded).m_kaHun, 12);
  EXPECT_FALSE(loaded.IsSpeed());
  EXPECT_EQ(r.Remaining(), 0u);

  SaveWriter cut;  // a section that ends early changes nothing
  cut.WriteInt32(3);
  cut.WriteDouble(5.0);
  cut.WriteInt32(42);
  IdleResManager untouched;
  SaveReader rc(cut.Bytes());
  EXPECT_FALSE(untouched.LoadData(rc, false));
  // The 42 had already been read when the data ran out. The wallet still holds 1300, so values
  // must not reach it until the whole section has been read.
  EXPECT_EQ(game::testing::WalletState(untouched).m_diamod, 1300);
  EXPECT_EQ(game::testing::WalletState(untouched).m_money, 0.0);
}

}  // namespace
}  // namespace game

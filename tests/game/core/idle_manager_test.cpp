/*
 * Exercises IdleManager as the centre of a running game: the new-game state, the frame timers,
 * shots and damage, paid level-ups, the choice of the next arrow, toasts and saving. A test
 * changes the arrows, wallet, clock or stage directly, calls the manager and reads the state back,
 * with random rolls scripted where the result must be exact. The save tests write a file or a byte
 * vector and then call NewWorld, which starts a game from whatever lies at SavePath. Tower
 * progress lives in IdleGqManager, yet it is saved and loaded together with the manager.
 */
#include "game/core/idle_manager.h"

#include <fstream>

#include "battle_fixture.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "game/core/idle_gq_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/session/save_file.h"
#include "infra/broadcast_center.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/core/gq_manager_access.h"

namespace game {
namespace {

using testing::BattleTest;

class IdleManagerTest : public BattleTest {};

TEST_F(IdleManagerTest, NewGameState) {
  // This text marks a start without a save; the round-trip test looks for 有存档 after a start that
  // finds one.
  EXPECT_TRUE(log().Contains("初始化"));
  const IdleManager& m = manager();
  EXPECT_EQ(m.GetPath(), Dir().string() + "/" + "zhuwenjian.dat");
  EXPECT_EQ(m.GetGqId(), 1);
  EXPECT_EQ(m.GetArrowRotate(), 10.0f);
  ASSERT_EQ(m.m_arrowData.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const IdleArrowData& a = m.m_arrowData[i];
    EXPECT_EQ(a.IsUnlock, i == 0) << i;
    EXPECT_EQ(a.Lev, 1);
    EXPECT_EQ(a.m_qhLv, 1);
    EXPECT_EQ(a.m_type, static_cast<ArrowType>(i));
    EXPECT_EQ(a.m_buff.size(), 10u);
    EXPECT_FALSE(a.m_name.empty());  // the catalogue's content
    EXPECT_GT(a.m_cd, 0.0);
  }
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 1300);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 0.0);
  EXPECT_EQ(m.GetCanUseArrow(), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(m.GetVersion(), 2);
  EXPECT_EQ(IdleGqManager::GetInstance().GetMaxTalv(), 1);
  EXPECT_FALSE(IdleGqManager::GetInstance().IsGetTowerReward());
  EXPECT_TRUE(infra::BroadcastCenter::HasChannel("RefreshMainUI"));
  EXPECT_TRUE(infra::BroadcastCenter::HasChannel("RefreshPet"));
}

// Seven arrows with ten slots each make the 70 rounds. A slot takes two draws, first the type and
// then one that selects the value, so 95 leads to a value of 8.
TEST_F(IdleManagerTest, NewGameRollsEverySlot) {
  std::initializer_list<int> rolls = {1, 95};
  for (int i = 0; i < 70; ++i) Script(rolls);
  AllowUnscripted();  // the new game's first pet draws after the 70 slot rolls
  manager().Init();
  for (const IdleArrowData& a : manager().m_arrowData) {
    for (const Buff& b : a.m_buff) {
      EXPECT_EQ(b.type, 1);
      EXPECT_EQ(b.value, 8);
      EXPECT_FALSE(b.IsUnLockReset);
    }
  }
}

// Saving needs more than 20 seconds: 7 + 7 + 6 writes nothing, and one second more does. The timer
// then restarts at 0; had it kept the extra second, the later step of 20 would reach 21 and save
// too early.
TEST_F(IdleManagerTest, SaveTimerRestartsFromZero) {
  manager().FrameStep(7.0f);
  manager().FrameStep(7.0f);
  manager().FrameStep(6.0f);  // exactly 20: not yet
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  manager().FrameStep(1.0f);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
  EXPECT_EQ(manager().GetSaveTimer(), 0.0f);  // not the 1 s excess
  std::filesystem::remove(SavePath());
  manager().FrameStep(20.0f);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
  manager().FrameStep(0.5f);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

// The speed of 3 lasts only until the first frame step, which sets it from the wallet's flag: 5
// without the boost, 10 with it.
TEST_F(IdleManagerTest, BowSpeedIsThreeFiveOrTen) {
  EXPECT_EQ(manager().BowSpeed(), 3.0f);
  manager().FrameStep(0.016f);
  EXPECT_EQ(manager().BowSpeed(), 5.0f);
  game::testing::WalletState(wallet()).m_isSpeed = true;
  manager().FrameStep(0.016f);
  EXPECT_EQ(manager().BowSpeed(), 10.0f);
}

// Create hands the current bow speed to the animator, still 3 because no frame has run. Later
// frame steps pass on the changed speed.
TEST_F(IdleManagerTest, BowAnimationPlaysAtTheFiringRate) {
  engine::GameObject& bow = engine::GameObject::Create("bow");
  manager().m_animator = &bow.AddComponent<engine::Animator>();
  AllowUnscripted();
  manager().Create();
  EXPECT_EQ(manager().m_animator->speed(), 3.0f);
  game::testing::WalletState(wallet()).m_isSpeed = true;
  manager().FrameStep(0.016f);
  EXPECT_EQ(manager().m_animator->speed(), 10.0f);
}

// The tap at 0.2 s is dropped, and the one at 0.2 + 0.14 = 0.34 s fires. The shot counter reads 2
// after three taps, so a dropped tap does not move it.
TEST_F(IdleManagerTest, ManualShotsAtMostEvery033Seconds) {
  int volleys = 0;
  manager().SetVolleyAction([&volleys] { ++volleys; });
  manager().Playe();
  manager().FrameStep(0.2f);
  manager().Playe();
  EXPECT_EQ(volleys, 1);
  manager().FrameStep(0.14f);  // 0.34 s after the first tap
  manager().Playe();
  EXPECT_EQ(volleys, 2);
  EXPECT_EQ(manager().GetSkillIdx(), 2);
  manager().ActivateEffect1();  // the bow's own shots are not limited
  manager().ActivateEffect1();
  EXPECT_EQ(volleys, 4);
  EXPECT_EQ(manager().VolleyCount(), 4);
}

// Two steps of half a second fill a cooldown of 1.0. Locked arrows tick as well: a new game has
// only arrow 0 open, yet all seven become usable.
TEST_F(IdleManagerTest, FrameStepTicksEveryArrow) {
  for (IdleArrowData& a : manager().m_arrowData) a.m_cd = 1.0;
  manager().m_arrowData[0].m_buff = testing::Slots(insType::Atk, 2);
  manager().FrameStep(0.5f);
  manager().FrameStep(0.5f);
  for (const IdleArrowData& a : manager().m_arrowData) EXPECT_TRUE(a.IsCanUse);
}

// The added half is cut toward zero: 7 becomes 7 + 3 = 10, -101 becomes -101 - 50 = -151, and 1
// stays 1. 2000000000 would give 3000000000, which does not fit in 32 bits and is capped.
TEST_F(IdleManagerTest, DoubleDamageBoostMultipliesByOneAndAHalf) {
  const struct {
    std::int32_t in, out;
  } cases[] = {{-101, -151}, {7, 10}, {0, 0}, {1, 1}, {-1, -1}, {2, 3}, {2000000000, 2147483647}};
  for (const auto& c : cases) EXPECT_EQ(IdleManager::ApplyDoubleDamage(c.in), c.out) << c.in;
}

TEST_F(IdleManagerTest, MainDamageUsesTheCostTableAttackAndTheBoost) {
  IdleArrowData& a = manager().m_arrowData[0];
  a.m_buff = testing::Slots(insType::Money, 2);
  a.m_bjL = 0;
  const std::int32_t atk = manager().GetSpendData(0, a.Lev).m_atk;
  Script({99});
  const std::int32_t plain = manager().GetMainDamage(0);
  // The extra 1 is the square of m_qhLv, which is 1 in a new game. The Money slots add no attack.
  EXPECT_EQ(plain, atk + 1);
  game::testing::WalletState(wallet()).m_isDoubleDamage = true;
  // Each hit draws its own roll, so it is scripted again for the second call.
  Script({99});
  EXPECT_EQ(manager().GetMainDamage(0), IdleManager::ApplyDoubleDamage(plain));
  // An index outside 0 to 6 gives zero damage and draws no roll.
  EXPECT_EQ(manager().GetMainDamage(7), 0);
  EXPECT_EQ(manager().GetMainDamage(-1), 0);
}

// Two formulas stand side by side: the shown attack raises m_qhLv to the power 2.2, while a hit
// squares it. The sums of 4341.2 and 4339.2 are cut to whole numbers.
TEST_F(IdleManagerTest, ShownAttackUsesPower22AndHitsUseTheSquare) {
  IdleArrowData& a = manager().m_arrowData[1];  // a damage arrow: +20 % of its base attack
  a.IsUnlock = true;
  a.Lev = 20;
  a.m_qhLv = 3;
  a.m_bjL = 0;
  a.m_buff = testing::Slots(insType::Atk, 10);  // slots 0 and 1 open
  const std::int32_t atk = manager().GetSpendData(1, 20).m_atk;
  // The totals below hold only for this table value, so the test stops here if the content
  // changes.
  ASSERT_EQ(atk, 3093) << "cfg_ArrowSpend level 20, second kind";
  // 618.6 from the two slots + (3093 + 3^2.2 = 11.2 truncated to 11) + 618.6 damage-arrow bonus.
  EXPECT_EQ(a.GetRealAtk(1), 4341);
  Script({99});
  // The hit uses 3^2 = 9: 618.6 + 3102 + 618.6.
  EXPECT_EQ(manager().GetMainDamage(1), 4339);
}

// An unknown kind yields a zeroed record and no error, so a price of zero can also mean that there
// is no row. UpSkill has to refuse such a price.
TEST_F(IdleManagerTest, SpendDataOutsideTheSevenKindsIsZero) {
  for (std::int32_t id : {-1, 7, 100}) {
    const ArrowConfigData d = manager().GetSpendData(id, 1);
    EXPECT_EQ(d.m_atk, 0);
    EXPECT_EQ(d.m_num, 0);
    EXPECT_EQ(d.m_type, 0);
  }
}

// The cap is checked before payment: even with ample gold the level stays at 999 and nothing is
// charged.
TEST_F(IdleManagerTest, UpSkillStopsAtLevel999) {
  IdleArrowData& a = manager().m_arrowData[0];
  a.Lev = 999;
  game::testing::WalletState(wallet()).m_money = 1e18;
  const double before = game::testing::WalletState(wallet()).m_money;
  manager().UpSkill(0);
  EXPECT_EQ(LastText(), "已达到最高级！");
  EXPECT_EQ(manager().RecentMessages().back().color, IdleColor::Red());
  EXPECT_EQ(a.Lev, 999);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, before);
}

// 998 is the last level that can still be raised, so this covers the final price in the table.
TEST_F(IdleManagerTest, UpSkillFrom998ChargesTheTablePrice) {
  IdleArrowData& a = manager().m_arrowData[0];
  a.Lev = 998;
  const ArrowConfigData price = manager().GetSpendData(0, 998);
  ASSERT_GT(price.m_num, 0) << "the arrow cost table lacks level 998";
  const auto type = static_cast<IdleResType>(price.m_type);
  game::testing::WalletState(wallet()).m_money = 1e18;
  // The row's m_type decides which currency is charged, so the integer balances are filled as
  // well; 2000000000 still fits in 32 bits.
  for (auto* f : {&game::testing::WalletState(wallet()).m_diamod, &game::testing::WalletState(wallet()).m_killNum,
                  &game::testing::WalletState(wallet()).m_kaHun})
    *f = 2000000000;
  const double held = wallet().GetCostNum(type);
  const auto openBefore = a.GetUnlockBuff().size() + 0;
  EXPECT_TRUE(manager().IsCanLvUp(0));
  manager().UpSkill(0);
  EXPECT_EQ(a.Lev, 999);
  EXPECT_EQ(wallet().GetCostNum(type), held - price.m_num);
  EXPECT_EQ(openBefore, 0u);
  EXPECT_EQ(a.GetUnlockBuff().size(), 10u);  // every open slot freed for rerolls, none new
  // A successful level-up shows no toast; only refusals do.
  EXPECT_TRUE(manager().RecentMessages().empty());
}

// Each balance set here is one short of the price, so the test does not depend on which of them
// the row charges. A refusal must change neither the level nor the wallet.
TEST_F(IdleManagerTest, UpSkillRefusedWhenUnaffordable) {
  IdleArrowData& a = manager().m_arrowData[0];
  const ArrowConfigData price = manager().GetSpendData(0, 1);
  ASSERT_GT(price.m_num, 0) << "the arrow cost table lacks level 1";
  game::testing::WalletState(wallet()).m_money = price.m_num - 1;
  game::testing::WalletState(wallet()).m_diamod = price.m_num - 1;
  game::testing::WalletState(wallet()).m_killNum = price.m_num - 1;
  EXPECT_FALSE(manager().IsCanLvUp(0));
  manager().UpSkill(0);
  EXPECT_EQ(LastText(), "货币不足！");
  EXPECT_EQ(a.Lev, 1);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, price.m_num - 1.0);
}

TEST_F(IdleManagerTest, UpSkillFailsForALevelTheCostTableLacks) {
  // A level with no row has an all-zero price: it must not level up for nothing.
  for (std::int32_t lev : {0, -3}) {
    IdleArrowData& a = manager().m_arrowData[0];
    a.Lev = lev;
    game::testing::WalletState(wallet()).m_money = 0;
    // Cleared on each pass, or the message logged for level 0 would also satisfy the check for -3.
    log().Clear();
    EXPECT_FALSE(manager().IsCanLvUp(0)) << lev;
    manager().UpSkill(0);
    EXPECT_EQ(a.Lev, lev);
    EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 0.0);
    EXPECT_TRUE(log().Contains("cfg_ArrowSpend")) << lev;
  }
}

// The search runs upward from the shot counter and wraps from 6 to 1. With the counter at 5 and
// only arrow 3 ready it passes 6, 1 and 2 before it finds 3; with the counter at 4 and arrows 3
// and 5 ready it meets 5 first. Arrow 0 is the answer when no other arrow is ready.
TEST_F(IdleManagerTest, GetSkillIdRotatesFromTheShotCounter) {
  auto& arrows = manager().m_arrowData;
  arrows[0].IsCanUse = true;
  EXPECT_EQ(manager().GetSkillId(), 0);  // only arrow 0: not found
  arrows[3].IsUnlock = true;
  arrows[3].IsCanUse = true;
  IdleManagerTestAccess::SkillIdx(manager()) = 5;
  EXPECT_EQ(manager().GetSkillId(), 3);
  EXPECT_EQ(manager().GetSkillIdx(), 5);
  IdleManagerTestAccess::SkillIdx(manager()) = 2;
  EXPECT_EQ(manager().GetSkillId(), 3);
  IdleManagerTestAccess::SkillIdx(manager()) = 7;  // wraps to 1
  EXPECT_EQ(manager().GetSkillId(), 3);
  EXPECT_EQ(manager().GetSkillIdx(), 1);
  arrows[5].IsUnlock = true;
  arrows[5].IsCanUse = true;
  IdleManagerTestAccess::SkillIdx(manager()) = 4;
  EXPECT_EQ(manager().GetSkillId(), 5);
  // An arrow needs both flags: 3 is now open but not ready and 5 is ready but locked, so the
  // result falls back to 0.
  arrows[3].IsCanUse = false;
  arrows[5].IsUnlock = false;
  EXPECT_EQ(manager().GetSkillId(), 0);
}

// Unlocking the same arrow twice lists it once, and NONE changes nothing.
TEST_F(IdleManagerTest, UnlockArrowAndUsableList) {
  manager().UnlockArrow(ArrowType::无尽刃);
  manager().UnlockArrow(ArrowType::无尽刃);
  manager().UnlockArrow(ArrowType::NONE);
  EXPECT_EQ(manager().GetCanUseArrow(), (std::vector<std::int32_t>{0, 3}));
}

TEST_F(IdleManagerTest, ToastsKeepTextAndColour) {
  manager().ShowMsg("挑战成功！", IdleColor::Red());
  manager().ShowMsg("hello", IdleColor::Green());
  ASSERT_EQ(manager().RecentMessages().size(), 2u);
  EXPECT_EQ(manager().RecentMessages()[0].text, "挑战成功！");
  EXPECT_EQ(manager().RecentMessages()[1].color, IdleColor::Green());
  // Together with the two above this makes 102 toasts; the history keeps only the newest
  // kToastHistory of them and drops the oldest.
  for (int i = 0; i < 100; ++i) manager().ShowMsg(std::to_string(i), IdleColor::Red());
  EXPECT_EQ(manager().RecentMessages().size(), IdleManager::kToastHistory);
  EXPECT_EQ(LastText(), "99");
}

TEST_F(IdleManagerTest, SaveRoundTripKeepsProgressAndLocksSlots) {
  IdleManagerTestAccess::GqId(manager()) = 57;
  manager().m_arrowData[2].IsUnlock = true;
  manager().m_arrowData[2].Lev = 45;
  manager().m_arrowData[2].m_qhLv = 4;
  manager().m_arrowData[2].m_buff = testing::Slots(insType::BjVal, 6, true);
  // Despite its name, isUnlock set to true marks the slot as locked against rerolls, as the
  // refused reset at the end shows.
  manager().m_arrowData[2].m_buff[9].isUnlock = true;
  // 4321.25 has an exact binary form, so the equality after loading tests the save and not
  // rounding.
  game::testing::WalletState(wallet()).m_money = 4321.25;
  IdleGqManagerTestAccess::MaxTalv(IdleGqManager::GetInstance()) = 6;
  ASSERT_TRUE(manager().SaveByBin());
  EXPECT_EQ(std::filesystem::file_size(SavePath()), SaveFile::Serialize(manager()).size());  // layout: tests/game/data

  // Emptied so that the text found below comes from the reload.
  log().Clear();
  NewWorld();
  EXPECT_TRUE(log().Contains("有存档"));
  EXPECT_EQ(manager().GetGqId(), 57);
  const IdleArrowData& a = manager().m_arrowData[2];
  EXPECT_TRUE(a.IsUnlock);
  EXPECT_EQ(a.Lev, 45);
  EXPECT_EQ(a.m_qhLv, 4);
  EXPECT_EQ(a.m_buff[9].isUnlock, true);
  EXPECT_EQ(a.m_buff[4].value, 6);
  for (const Buff& b : a.m_buff) EXPECT_FALSE(b.IsUnLockReset);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, 4321.25);
  EXPECT_EQ(IdleGqManager::GetInstance().GetMaxTalv(), 6);
  EXPECT_FALSE(a.CanResetAll(true));
  EXPECT_EQ(LastText(), "有锁定的条目");
}

TEST_F(IdleManagerTest, CloudDownloadThenSaveGivesTheSameBytes) {
  IdleManagerTestAccess::GqId(manager()) = 33;
  manager().m_arrowData[4].IsUnlock = true;
  game::testing::WalletState(wallet()).m_kaHun = 17;
  const auto uploaded = manager().SaveToServer();
  ASSERT_TRUE(uploaded.has_value());
  EXPECT_GT(uploaded->size(), SaveFile::kHeaderAndArrowsSize + SaveFile::kResourceSize + SaveFile::kTowerSize);

  // With the local file gone the new world starts fresh, and stage 33 can come only from the
  // downloaded bytes.
  std::filesystem::remove(SavePath());
  clock().m_ServerTime = kServerTime + 3600;  // an hour later: no time away from a download
  NewWorld();
  ASSERT_TRUE(manager().LoadFronData(*uploaded));
  EXPECT_EQ(manager().GetMinutes(), 0);
  EXPECT_EQ(manager().GetGqId(), 33);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_kaHun, 17);
  const auto again = manager().SaveToServer();
  ASSERT_TRUE(again.has_value());
  // Equal but for the time stamp (bytes 4 to 11).
  ASSERT_EQ(again->size(), uploaded->size());
  EXPECT_TRUE(std::equal(again->begin() + 12, again->end(), uploaded->begin() + 12));

  const std::vector<std::uint8_t> cut(uploaded->begin(), uploaded->begin() + 300);
  // Set to a stage that differs from the saved 33, so that a load which failed halfway would show.
  // A refused download must leave the running game as it was.
  IdleManagerTestAccess::GqId(manager()) = 40;
  EXPECT_FALSE(manager().LoadFronData(cut));
  EXPECT_EQ(manager().GetGqId(), 40);
}

// Five bytes are no valid save, so the game starts new at stage 1 and the old file is kept under
// the added ending ".bad". The next save goes to the normal path and leaves that copy alone.
TEST_F(IdleManagerTest, UnreadableSaveIsKeptAsideAndNotOverwritten) {
  {
    std::ofstream out(SavePath(), std::ios::binary);
    out << "short";
  }
  NewWorld();
  EXPECT_EQ(manager().GetGqId(), 1);
  std::filesystem::path aside = SavePath();
  aside += ".bad";
  ASSERT_TRUE(std::filesystem::exists(aside));
  EXPECT_EQ(std::filesystem::file_size(aside), 5u);
  manager().SaveByBin();
  EXPECT_EQ(std::filesystem::file_size(aside), 5u);
}

// Each save turns the file before it into the backup, so after two saves the main file holds stage
// 13 and the backup 12. Cutting the main file to 100 bytes makes it unreadable, and the player
// loses one save, not the whole game.
TEST_F(IdleManagerTest, DamagedSaveFallsBackToTheBackup) {
  IdleManagerTestAccess::GqId(manager()) = 12;
  manager().SaveByBin();
  IdleManagerTestAccess::GqId(manager()) = 13;
  manager().SaveByBin();  // the file of stage 12 is now the backup
  std::filesystem::resize_file(SavePath(), 100);
  NewWorld();
  EXPECT_EQ(manager().GetGqId(), 12);
}

// The save is stamped 690 seconds before the server time of the next start. That is 11.5 minutes,
// and only whole minutes count, which gives 11.
TEST_F(IdleManagerTest, TimeAwayOverTenMinutesIsCounted) {
  clock().m_ServerTime = kServerTime - 11.5 * 60;
  manager().SaveByBin();
  NewWorld();
  EXPECT_EQ(manager().GetMinutes(), 11);
}

}  // namespace
}  // namespace game

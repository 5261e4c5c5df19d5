/*
 * Checks the save format byte by byte, and the save files on disk through writing, loading, damage
 * and failure. A typical test changes the managers, saves or serializes them, then calls NewWorld,
 * which is expected to start the game again from whatever lies at the save path. The layout tests
 * and those that patch single values share two helpers: one computes where the sections start, the
 * other fills the game with recognisable values. The managers are shared singletons, so bytes or
 * files to compare with must be taken before NewWorld changes their state.
 */
#include "game/session/save_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/core/idle_gq_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/data/config_error.h"
#include "game/data/idle_common.h"
#include "game/data/save_io.h"
#include "game/data/save_storage.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "game/progression/idle_shop_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "game/progression/offline_reward.h"
#include "game/session/save_failure_notice.h"
#include "assets_copy.h"
#include "save_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/core/gq_manager_access.h"
#include "tests/game/progression/cj_manager_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the tests the managers, the section offsets and the filled game they share. The offsets
// follow the catalogue lists loaded at the moment of the call, so they hold only for bytes
// serialized under the same content.
class SaveFileTest : public testing::SaveTest {
 protected:
  static IdleWeaponManager& weapons() { return IdleWeaponManager::GetInstance(); }
  static IdleResManager& res() { return IdleResManager::GetInstance(); }
  static IdleShopManager& shop() { return IdleShopManager::GetInstance(); }
  static IdlePetManager& pets() { return IdlePetManager::GetInstance(); }
  static IdleFwManager& runes() { return IdleFwManager::GetInstance(); }
  static IdleCjManager& cj() { return IdleCjManager::GetInstance(); }
  static IdleGqManager& tower() { return IdleGqManager::GetInstance(); }

  // Where each section starts for the running build's catalogues.
  struct Offsets {
    std::size_t weapons, res, shop, pets, runes, cj, tower, end;
  };
  // The sections lie end to end, so a section starts where the one before it stops. The two counts
  // shift only what follows them: going from one pet to two moves runes, cj, tower and end by
  // kPetSize and leaves the earlier offsets alone. Pass the counts the serialized game really
  // holds, such as 2 and 2 after FillEveryManager.
  static Offsets OffsetsFor(std::size_t petCount, std::size_t runeCount, std::size_t resSize = SaveFile::kResourceSize,
                            std::size_t cjTail = 8) {
    Offsets o{};
    o.weapons = SaveFile::kHeaderAndArrowsSize;
    o.res = o.weapons + 4 * weapons().GetAllWeaponData().size();
    o.shop = o.res + resSize;
    o.pets = o.shop + SaveFile::kShopItemSize * shop().GetAllShopData().size();
    // The 8 bytes are m_PetNum and the pet count. The skill books follow the last pet, one int32
    // each, so their place moves with the number of pets too.
    o.runes = o.pets + 8 + SaveFile::kPetSize * petCount + 4 * pets().GetAllPetSkill().size();
    o.cj = o.runes + 4 + SaveFile::kRuneSize * runeCount;
    // The tail of 8 bytes holds three daily flags, the int32 m_dailyNum and the m_isPingLun flag:
    // 3 + 4 + 1. That is why tests below find its start at o.tower - 8.
    o.tower = o.cj + SaveFile::kAchievementSize * IdleCjManagerTestAccess::CjData(cj()).size() + cjTail;
    o.end = o.tower + SaveFile::kTowerSize;
    return o;
  }

  // Fields are packed without padding, so one-byte flags push later numbers to offsets that a cast
  // pointer could not read properly. memcpy works at any offset and uses the machine's own byte
  // order. The caller has to make sure that at + 4 still lies inside b.
  static std::int32_t Int32At(const Bytes& b, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  static void PutInt32(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }
  static double DoubleAt(const Bytes& b, std::size_t at) {
    double v = 0;
    std::memcpy(&v, b.data() + at, 8);
    return v;
  }

  // Writes straight to the path, past SaveStorage, so no backup is made and the file holds exactly
  // the given bytes.
  void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that ReadFile can't deliver becomes an empty vector, so a comparison with real save
  // bytes fails as an ordinary check.
  static Bytes FileBytes(const std::string& path) { return SaveStorage::ReadFile(path).value_or(Bytes{}); }

  // Moves every manager away from its new-game values (boost timers stay 0: a load quarters them).
  static void FillEveryManager() {
    // Needs a started game, because at(0) and at(1) throw when a catalogue list is too short.
    // Afterwards a new game has two pets and two runes.
    IdleManager& m = manager();
    IdleManagerTestAccess::GqId(m) = 123;
    IdleArrowData& arrow = m.m_arrowData[3];
    arrow.Lev = 7;
    arrow.IsUnlock = true;
    arrow.m_qhLv = 4;
    arrow.m_buff[2].type = 3;
    arrow.m_buff[2].value = 6;
    arrow.m_buff[2].isUnlock = true;
    weapons().GetAllWeaponData().at(1).m_curLev = 5;
    auto& wallet = game::testing::WalletState(res());
    wallet.m_money = 1234.5;
    wallet.m_diamod = 77;
    wallet.m_killNum = 5;
    wallet.m_keyA = 1;
    wallet.m_keyB = 2;
    wallet.m_keyC = 3;
    wallet.m_watchVideoNum = 4;
    wallet.m_curDiamonds = 9;
    wallet.m_JingHua = 11;
    wallet.m_doubleDamageNum = 12;
    wallet.m_doubleMoneyNum = 13;
    wallet.m_doubleSpeedNum = 14;
    wallet.m_kaHun = 17;
    shop().GetAllShopData().at(0).m_buyNum = 2;
    shop().GetAllShopData().at(0).m_isBuy = true;
    pets().CreatePetByType(IdlePetQuality::ChuanShuo);
    IdlePetManagerTestAccess::PetNum(pets()) = 5;
    IdlePetManagerTestAccess::PetSkill(pets()).at(0).m_num = 3;
    // push_back copies, so the first rune keeps its default of -1 for arrow and slot while the
    // same variable goes on to become a rune in slot 2 of arrow 0. The id is taken from the
    // catalogue because a save with an unknown rune is refused.
    IdleFwData rune;
    rune.m_id = runes().m_fwCfgData.at(0).m_id;
    rune.m_lv = 3;
    runes().GetAllFwData().push_back(rune);
    rune.m_arrowId = 0;
    rune.m_arrowIdx = 2;
    runes().GetAllFwData().push_back(rune);
    IdleCjManagerTestAccess::CjData(cj()).at(0).m_curLv = 2;
    IdleCjManagerTestAccess::CjData(cj()).at(0).m_curValue = 300;
    IdleCjManagerTestAccess::CjData(cj()).at(0).m_isGet[0] = true;
    IdleCjManagerTestAccess::DailyIsGet(cj())[1] = true;
    IdleCjManagerTestAccess::DailyNum(cj()) = 1;
    IdleCjManagerTestAccess::IsPingLun(cj()) = true;
    IdleGqManagerTestAccess::MaxTalv(tower()) = 6;
    IdleGqManagerTestAccess::IsGet(tower()) = true;
  }
};

TEST_F(SaveFileTest, NewGameLayout) {
  const Bytes b = SaveFile::Serialize(manager());
  ASSERT_EQ(pets().GetAllPets().size(), 1u);  // a new game has one pet
  const Offsets o = OffsetsFor(1, 0);
  // With the size confirmed first, the reads below can't run past the end of b.
  ASSERT_EQ(b.size(), o.end);
  EXPECT_EQ(Int32At(b, 0), 2);                      // m_version
  EXPECT_EQ(DoubleAt(b, 4), clock().m_ServerTime);  // stamp: no time since start yet
  EXPECT_EQ(Int32At(b, 12), 5);                     // day of the month
  EXPECT_EQ(Int32At(b, 16), 1);                     // stage
  EXPECT_EQ(Int32At(b, 20), 1);                     // first arrow's level
  EXPECT_EQ(b[24], 1);                              // the plain arrow is unlocked
  // The second arrow starts one kArrowSize after byte 20, and its IsUnlock byte comes after the
  // four bytes of Lev.
  EXPECT_EQ(b[20 + SaveFile::kArrowSize + 4], 0);   // the next one is not
  for (std::size_t i = o.weapons; i < o.res; i += 4) EXPECT_EQ(Int32At(b, i), 1);
  EXPECT_EQ(Int32At(b, o.res), IdleCommon::curVersion);
  EXPECT_EQ(Int32At(b, o.pets + 4), 1);  // pet count
  EXPECT_EQ(Int32At(b, o.runes), 0);     // no runes
  EXPECT_EQ(Int32At(b, o.tower), 1);     // tower floor
  EXPECT_EQ(b[o.tower + 4], 0);
}

// Each field at the place the layout gives it, with values that tell neighbours apart.
TEST_F(SaveFileTest, EveryFieldAtItsPlace) {
  FillEveryManager();
  auto& wallet = game::testing::WalletState(res());
  // Serialize writes the timers as they stand and only a load quarters them, so the exact values
  // can be expected in the bytes.
  wallet.m_doubleMoneyTimer = 1.5;
  wallet.m_doubleDamageTimer = 2.5;
  wallet.m_speedTimer = 3.5;
  wallet.m_isSpeed = true;
  wallet.m_isDoubleDamage = false;
  wallet.m_isDoubleMoney = true;
  // This is the pet CreatePetByType added. Each of its fields checked below is set here, so the
  // test does not depend on what that call chose.
  IdlePetData& pet = IdlePetManagerTestAccess::PetData(pets()).at(1);
  pet.m_cj = 21;
  pet.m_bjValZj = 22;
  pet.m_bjZj = 23;
  pet.m_atkZj = 24;
  pet.m_lv = 25;
  pet.m_isBattle = false;
  pet.m_quality = IdlePetQuality::YouXiu;
  pet.m_type = PetType::She;
  for (int i = 0; i < IdlePetData::kSlotCount; ++i) pet.m_skills[static_cast<std::size_t>(i)] = 30 + i;
  IdleCjManagerTestAccess::CjData(cj()).at(0).m_isGet[5] = true;
  shop().GetAllShopData().at(1).m_buyNum = 8;

  const Bytes b = SaveFile::Serialize(manager());
  const Offsets o = OffsetsFor(2, 2);
  ASSERT_EQ(b.size(), o.end);
  struct Field {
    const char* what;
    std::size_t at;
    std::int32_t value;
  };
  // Lev, IsUnlock and m_qhLv take 4 + 1 + 4 = 9 bytes, and a buff slot takes another 9 for type,
  // value and isUnlock. Slot 2 therefore lies 9 + 2 * 9 = 27 bytes into the arrow.
  const std::size_t arrow3 = 20 + 3 * SaveFile::kArrowSize;
  const std::size_t slot2 = arrow3 + 9 + 2 * 9;
  // A pet begins with five int32, then the battle flag at 20, the quality at 21, the type at 25
  // and the skills from 29. The last of its eight skills is at 29 + 7 * 4 = 57 and holds 30 + 7 =
  // 37.
  const std::size_t pet1 = o.pets + 8 + SaveFile::kPetSize;
  const std::size_t cjTail = o.tower - 8;
  // The stored order is not always the expected one: m_keyC comes after m_JingHua, 16 bytes behind
  // m_keyB. The offsets are written out as numbers so that a moved field fails here; saves already
  // written would be read wrongly after such a move.
  const Field ints[] = {
      {"stage", 16, 123},
      {"arrow Lev", arrow3, 7},
      {"arrow m_qhLv", arrow3 + 5, 4},
      {"slot type", slot2, 3},
      {"slot value", slot2 + 4, 6},
      {"second weapon", o.weapons + 4, 5},
      {"m_diamod", o.res + 12, 77},
      {"m_killNum", o.res + 16, 5},
      {"m_keyA", o.res + 20, 1},
      {"m_keyB", o.res + 24, 2},
      {"m_watchVideoNum", o.res + 28, 4},
      {"m_curDiamonds", o.res + 32, 9},
      {"m_JingHua", o.res + 36, 11},
      {"m_keyC", o.res + 40, 3},
      {"m_doubleDamageNum", o.res + 44, 12},
      {"m_doubleMoneyNum", o.res + 48, 13},
      {"m_doubleSpeedNum", o.res + 52, 14},
      {"m_kaHun", o.res + 56, 17},
      {"first shop item m_buyNum", o.shop, 2},
      {"second shop item m_buyNum", o.shop + 5, 8},
      {"m_PetNum", o.pets, 5},
      {"pet count", o.pets + 4, 2},
      {"m_cj", pet1, 21},
      {"m_bjValZj", pet1 + 4, 22},
      {"m_bjZj", pet1 + 8, 23},
      {"m_atkZj", pet1 + 12, 24},
      {"m_lv", pet1 + 16, 25},
      {"m_quality", pet1 + 21, 3},
      {"m_type", pet1 + 25, 3},
      {"first skill", pet1 + 29, 30},
      {"last skill", pet1 + 57, 37},
      {"first skill book", o.pets + 8 + 2 * SaveFile::kPetSize, 3},
      {"rune count", o.runes, 2},
      {"rune m_lv", o.runes + 4 + 4, 3},
      {"loose rune m_arrowId", o.runes + 4 + 8, -1},
      {"loose rune m_arrowIdx", o.runes + 4 + 12, -1},
      {"socketed rune m_arrowId", o.runes + 20 + 8, 0},
      {"socketed rune m_arrowIdx", o.runes + 20 + 12, 2},
      {"m_curLv", o.cj, 2},
      {"m_curValue", o.cj + 4, 300},
      {"m_dailyNum", cjTail + 3, 1},
      {"m_maxTalv", o.tower, 6},
  };
  for (const Field& f : ints) EXPECT_EQ(Int32At(b, f.at), f.value) << f.what;
  // A flag takes one byte and is read alone, since Int32At would mix in the three bytes after it.
  // Mind the order: the timers are stored as money, damage, speed, but their flags as speed,
  // damage, money.
  const Field flags[] = {
      {"arrow IsUnlock", arrow3 + 4, 1},
      {"slot isUnlock", slot2 + 8, 1},
      {"m_isSpeed", o.res + 84, 1},
      {"m_isDoubleDamage", o.res + 85, 0},
      {"m_isDoubleMoney", o.res + 86, 1},
      {"first shop item m_isBuy", o.shop + 4, 1},
      {"second pet m_isBattle", pet1 + 20, 0},
      {"first tier m_isGet", o.cj + 8, 1},
      {"sixth tier m_isGet", o.cj + 13, 1},
      {"second tier m_isGet", o.cj + 9, 0},
      {"first daily gift", cjTail, 0},
      {"second daily gift", cjTail + 1, 1},
      {"m_isPingLun", cjTail + 7, 1},
      {"tower m_isGet", o.tower + 4, 1},
  };
  for (const Field& f : flags) EXPECT_EQ(b[f.at], f.value) << f.what;
  EXPECT_EQ(DoubleAt(b, o.res + 4), 1234.5);
  EXPECT_EQ(DoubleAt(b, o.res + 60), 1.5);  // m_doubleMoneyTimer
  EXPECT_EQ(DoubleAt(b, o.res + 68), 2.5);  // m_doubleDamageTimer
  EXPECT_EQ(DoubleAt(b, o.res + 76), 3.5);  // m_speedTimer
}

TEST_F(SaveFileTest, EverySectionRoundTrips) {
  FillEveryManager();
  ASSERT_TRUE(manager().SaveByBin());
  const Bytes saved = FileBytes(SavePath());
  EXPECT_EQ(saved.size(), OffsetsFor(2, 2).end);

  NewWorld();
  // Equal bytes cover every stored field at once. This works only while the clock stands where it
  // was and no boost is running: a timer of 400 would come back as 100 and differ.
  EXPECT_EQ(SaveFile::Serialize(manager()), saved);
  // A field that is neither written nor read would leave the bytes equal, so values are also read
  // back from the managers.
  EXPECT_EQ(manager().GetGqId(), 123);
  EXPECT_EQ(manager().m_arrowData[3].Lev, 7);
  EXPECT_EQ(manager().m_arrowData[3].m_buff[2].value, 6);
  EXPECT_EQ(weapons().GetAllWeaponData()[1].m_curLev, 5);
  EXPECT_EQ(game::testing::WalletState(res()).m_money, 1234.5);
  EXPECT_EQ(game::testing::WalletState(res()).m_kaHun, 17);
  EXPECT_EQ(shop().GetAllShopData()[0].m_buyNum, 2);
  EXPECT_EQ(pets().GetAllPets().size(), 2u);
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(pets()), 5);
  EXPECT_EQ(runes().GetAllFwData().size(), 2u);
  EXPECT_EQ(runes().GetAllFwData()[1].m_arrowIdx, 2);
  EXPECT_EQ(IdleCjManagerTestAccess::CjData(cj())[0].m_curValue, 300);
  EXPECT_TRUE(IdleCjManagerTestAccess::IsPingLun(cj()));
  EXPECT_EQ(tower().GetMaxTalv(), 6);
  EXPECT_TRUE(tower().IsGetTowerReward());
  EXPECT_EQ(manager().GetMinutes(), 0);
}

// Rewrites a version-3 save's resource section as `version` (1: no timers, no flags and no
// review flag in the achievements; 2: no flags).
Bytes AsOldVersion(const Bytes& v3, std::int32_t version, std::size_t resAt, std::size_t cjTailAt) {
  // What comes before the resource section is the same in the three versions and is copied
  // unchanged; only the section's own version number is replaced.
  Bytes out(v3.begin(), v3.begin() + static_cast<std::ptrdiff_t>(resAt));
  SaveWriter w;
  w.WriteInt32(version);
  out.insert(out.end(), w.Bytes().begin(), w.Bytes().end());
  // Money and the twelve int32 exist in each version. The 24 bytes after them are the timers, kept
  // from version 2 on. The three flags that follow are dropped in both old forms, because copying
  // resumes at afterRes.
  const std::size_t body = resAt + 4;
  const std::size_t ints = body + 8 + 48;  // money and the twelve int32
  out.insert(out.end(), v3.begin() + static_cast<std::ptrdiff_t>(body), v3.begin() + static_cast<std::ptrdiff_t>(ints));
  if (version >= 2)
    out.insert(out.end(), v3.begin() + static_cast<std::ptrdiff_t>(ints),
               v3.begin() + static_cast<std::ptrdiff_t>(ints + 24));
  const std::size_t afterRes = resAt + SaveFile::kResourceSize;
  // The review flag is the last byte of the achievements' tail. It splits the rest into the part
  // before it, the flag itself, which version 1 lacks, and the tower section.
  const std::size_t pingLunAt = cjTailAt + 7;
  out.insert(out.end(), v3.begin() + static_cast<std::ptrdiff_t>(afterRes),
             v3.begin() + static_cast<std::ptrdiff_t>(pingLunAt));
  if (version >= 2) out.push_back(v3[pingLunAt]);
  out.insert(out.end(), v3.begin() + static_cast<std::ptrdiff_t>(pingLunAt + 1), v3.end());
  return out;
}

TEST_F(SaveFileTest, OlderResourceSectionsLoad) {
  FillEveryManager();
  game::testing::WalletState(res()).m_doubleMoneyTimer = 400.0;
  game::testing::WalletState(res()).m_isDoubleMoney = true;
  // Both old forms are cut from these same bytes, so they are taken before the first NewWorld in
  // the loop changes the managers.
  const Bytes v3 = SaveFile::Serialize(manager());
  const Offsets o = OffsetsFor(2, 2);
  const std::size_t cjTail = o.tower - 8;

  for (const std::int32_t version : {1, 2}) {
    NewWorld();
    const Bytes old = AsOldVersion(v3, version, o.res, cjTail);
    // Version 1 lacks 24 bytes of timers, 3 flags and the review flag, 28 in all. Version 2 lacks
    // only the 3 flags.
    ASSERT_EQ(old.size(), v3.size() - (version == 1 ? 28u : 3u));
    ASSERT_TRUE(manager().LoadFronData(old)) << version;
    EXPECT_EQ(IdleCommon::version, version);
    EXPECT_EQ(game::testing::WalletState(res()).m_money, 1234.5);
    EXPECT_EQ(game::testing::WalletState(res()).m_kaHun, 17);
    // The saved 400 comes back as a quarter, 100. A version-1 save stores no timer, so there is
    // nothing to quarter.
    EXPECT_EQ(game::testing::WalletState(res()).m_doubleMoneyTimer, version == 1 ? 0.0 : 100.0);
    // Version 1 has no boosts; a version-2 boost with time left runs on and ends.
    EXPECT_EQ(game::testing::WalletState(res()).m_isDoubleMoney, version == 2) << version;
    // Version 2 stores no flags, so time left on a timer has to stand for a running boost. The
    // speed timer was saved as 0, so that boost stays off.
    EXPECT_FALSE(game::testing::WalletState(res()).m_isSpeed) << version;
    // 100.5 is just more than the 100 left, so one tick ends the version-2 boost.
    res().Tick(100.5f);
    EXPECT_FALSE(game::testing::WalletState(res()).m_isDoubleMoney) << version;
    EXPECT_EQ(IdleCjManagerTestAccess::IsPingLun(cj()), version != 1);
    EXPECT_EQ(tower().GetMaxTalv(), 6);
    // The next save is version 3 again.
    EXPECT_EQ(SaveFile::Serialize(manager()).size(), v3.size());
  }
}

TEST_F(SaveFileTest, BoostResumesWithAQuarterOfItsTime) {
  game::testing::WalletState(res()).m_doubleMoneyTimer = 400.0;
  game::testing::WalletState(res()).m_doubleDamageTimer = 40.0;
  game::testing::WalletState(res()).m_speedTimer = 4.0;
  game::testing::WalletState(res()).m_isDoubleMoney = true;
  ASSERT_TRUE(manager().SaveByBin());
  NewWorld();
  // 400, 40 and 4 become 100, 10 and 1. Three different sizes rule out a fixed deduction as well
  // as a mix-up between the timers.
  EXPECT_EQ(game::testing::WalletState(res()).m_doubleMoneyTimer, 100.0);
  EXPECT_EQ(game::testing::WalletState(res()).m_doubleDamageTimer, 10.0);
  EXPECT_EQ(game::testing::WalletState(res()).m_speedTimer, 1.0);
  EXPECT_TRUE(game::testing::WalletState(res()).m_isDoubleMoney);
}

TEST_F(SaveFileTest, AnExpiredBoostLoads) {
  game::testing::WalletState(res()).m_money = 500.0;
  game::testing::WalletState(res()).m_speedTimer = 0.01;
  game::testing::WalletState(res()).m_isSpeed = true;
  // 0.01 minus 0.02 leaves about -0.01. Ordinary play produces this value, so the validity check
  // has to accept a timer below zero; refusing it would cost the player the save.
  res().Tick(0.02f);  // the boost runs out and leaves its timer below zero
  ASSERT_FALSE(game::testing::WalletState(res()).m_isSpeed);
  ASSERT_LT(game::testing::WalletState(res()).m_speedTimer, 0.0);
  ASSERT_TRUE(manager().SaveByBin());
  NewWorld();
  // A new game starts with 0, so 500 shows that the save itself was loaded.
  EXPECT_EQ(game::testing::WalletState(res()).m_money, 500.0);
  EXPECT_FALSE(game::testing::WalletState(res()).m_isSpeed);
  EXPECT_TRUE(manager().RecentMessages().empty());  // no unreadable-save toast
}

TEST_F(SaveFileTest, NewDayComparesOnlyTheDayOfTheMonth) {
  game::testing::WalletState(res()).m_watchVideoNum = 3;
  IdleGqManagerTestAccess::IsGet(tower()) = true;
  IdleCjManagerTestAccess::DailyNum(cj()) = 2;
  IdleCjManagerTestAccess::DailyIsGet(cj()) = {true, true, true};
  for (ShopConfigData& item : shop().GetAllShopData()) item.m_buyNum = 1;
  ASSERT_TRUE(manager().SaveByBin());  // stamped on the 5th of March
  // Splits the purchase counts by m_isOnlyOne and returns them as copies, so the lists taken
  // before NewWorld stay usable afterwards.
  const auto buyNums = [] {
    std::vector<std::int32_t> daily;
    std::vector<std::int32_t> once;
    for (const ShopConfigData& item : shop().GetAllShopData())
      (item.m_isOnlyOne ? once : daily).push_back(item.m_buyNum);
    return std::pair{daily, once};
  };
  const auto [dailyItems, onceItems] = buyNums();
  // With an empty group the comparisons below would pass without comparing anything.
  ASSERT_FALSE(dailyItems.empty());
  ASSERT_FALSE(onceItems.empty());

  NewWorld(testing::NoonOf(2026, 4, 5));  // the 5th of the next month: the same day
  EXPECT_EQ(game::testing::WalletState(res()).m_watchVideoNum, 3);
  EXPECT_TRUE(tower().IsGetTowerReward());
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 2);
  EXPECT_EQ(buyNums().first, std::vector<std::int32_t>(dailyItems.size(), 1));

  // The stored day is 5 and the clock now says 6, which is enough for a new day. m_dailyNum was 2,
  // the last of the three days, so it goes back to 0 and the gifts become available again.
  NewWorld(testing::NoonOf(2026, 4, 6));
  EXPECT_EQ(buyNums().first, std::vector<std::int32_t>(dailyItems.size(), 0));  // daily limits start again
  EXPECT_EQ(buyNums().second, std::vector<std::int32_t>(onceItems.size(), 1));  // once-only purchases stay
  EXPECT_EQ(game::testing::WalletState(res()).m_watchVideoNum, 0);
  EXPECT_FALSE(tower().IsGetTowerReward());
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 0);  // the third day rolls the cycle over
  EXPECT_EQ(IdleCjManagerTestAccess::DailyIsGet(cj()), (std::array<bool, 3>{false, false, false}));
}

TEST_F(SaveFileTest, TimeAwayAboveTenMinutesOpensTheOfflineReward) {
  const double saved = clock().m_ServerTime;
  ASSERT_TRUE(manager().SaveByBin());
  // 11.5 minutes are cut to 11 whole ones. The 9 minutes further down stay under the limit and are
  // reported as 0, so ComputeFromGame finds nothing to give. Both starts count from the time taken
  // before the save.
  NewWorld(saved + 11.5 * 60.0);
  EXPECT_EQ(manager().GetMinutes(), 11);
  OfflineReward away;
  EXPECT_TRUE(away.ComputeFromGame());

  NewWorld(saved + 9.0 * 60.0);
  EXPECT_EQ(manager().GetMinutes(), 0);
  OfflineReward near;
  EXPECT_FALSE(near.ComputeFromGame());
}

TEST_F(SaveFileTest, CloudDownloadThenSaveGivesTheLocalSaveBytes) {
  FillEveryManager();
  // SaveToServer writes the local file as well, and what it returns must match that file byte for
  // byte.
  const auto uploaded = manager().SaveToServer();
  ASSERT_TRUE(uploaded.has_value());
  EXPECT_EQ(*uploaded, FileBytes(SavePath()));

  // Without the local file NewWorld begins a new game, so the filled values compared below can
  // only come from the download.
  std::filesystem::remove(SavePath());
  NewWorld(clock().m_ServerTime + 3600.0);  // an hour later: a download takes no time away
  ASSERT_TRUE(manager().LoadFronData(*uploaded));
  EXPECT_EQ(manager().GetMinutes(), 0);
  // The stamp in the header follows m_ServerTime, so the hour has to be taken back before the
  // bytes can be equal.
  clock().m_ServerTime -= 3600.0;  // the same clock as the upload's
  EXPECT_EQ(SaveFile::Serialize(manager()), *uploaded);
}

TEST_F(SaveFileTest, BadDownloadChangesNothing) {
  FillEveryManager();
  const Bytes good = SaveFile::Serialize(manager());
  const Offsets o = OffsetsFor(2, 2);
  std::filesystem::remove(SavePath());
  NewWorld();
  // The new game's bytes are the reference for the loop: a refused download may not leave even one
  // manager changed, although the sections are read one after another.
  const Bytes before = SaveFile::Serialize(manager());

  Bytes badDay = good;  // everything valid up to the achievements' daily day
  // o.tower - 5 is byte 3 of the achievements' tail, m_dailyNum. The cycle has days 0 to 2, so 7
  // is none of them. The arrows, weapons, pets and runes in front of it are fine, so a load that
  // applied sections as it read them would be caught here.
  PutInt32(badDay, o.tower - 5, 7);
  Bytes longer = good;
  longer.push_back(0);
  // One byte short, cut at 700, one bad value, one byte too many and nothing at all: the length
  // has to match exactly in both directions.
  const Bytes cases[] = {Bytes(good.begin(), good.end() - 1), Bytes(good.begin(), good.begin() + 700), badDay, longer,
                         Bytes{}};
  for (const Bytes& bad : cases) {
    EXPECT_FALSE(manager().LoadFronData(bad)) << bad.size();
    EXPECT_EQ(SaveFile::Serialize(manager()), before) << bad.size();
  }
  // The undamaged bytes still load after five refusals, so it was the damage that was refused, and
  // a refusal does not block a later download.
  EXPECT_TRUE(manager().LoadFronData(good));
}

TEST_F(SaveFileTest, ValuesNoGameReachesAreRefused) {
  FillEveryManager();
  const Bytes good = SaveFile::Serialize(manager());
  // The unpatched bytes must pass first, or the refusals below would prove nothing about the
  // patches.
  ASSERT_TRUE(SaveFile::IsValid(good));
  const Offsets o = OffsetsFor(2, 2);
  struct Patch {
    const char* what;
    std::size_t at;
    std::int32_t value;
  };
  // Each patch overwrites one int32 of an otherwise valid save. 20 + 9 is the type of the first
  // arrow's first slot and 20 + 13 its value. A rune takes 16 bytes, so a count of 1000 would
  // claim 16000 bytes, which is why a count has to be held against the bytes that are left.
  const Patch patches[] = {
      {"stage 0", 16, 0},
      {"stage beyond 4000", 16, 4001},
      {"day 32", 12, 32},
      {"arrow level 0", 20, 0},
      {"arrow level beyond 999", 20, 1000},
      {"slot kind 0", 20 + 9, 0},
      {"weapon level 0", o.weapons, 0},
      {"resource version 4", o.res, 4},
      {"negative diamonds", o.res + 12, -1},
      {"negative pet count", o.pets + 4, -1},
      {"pet kind 6", o.pets + 8 + 25, 6},
      {"pet growth near the int32 limit", o.pets + 8, 2147483000},
      {"pet agility near the int32 limit", o.pets + 8 + 4, 2147483000},
      {"negative pet skill", o.pets + 8 + 8, -1},
      {"pet strength near the int32 limit", o.pets + 8 + 12, 2147483000},
      {"pet strength above its quality's", o.pets + 8 + 12, 1000},
      {"slot kind cool-down", 20 + 9, 6},
      {"slot value of a million", 20 + 13, 1000000},
      {"negative rune count", o.runes, -1},
      {"rune count beyond the data", o.runes, 1000},
      {"unknown rune", o.runes + 4, 999999},
  };
  for (const Patch& p : patches) {
    Bytes bad = good;
    PutInt32(bad, p.at, p.value);
    EXPECT_FALSE(SaveFile::IsValid(bad)) << p.what;
  }
  Bytes nanMoney = good;
  // NaN compares false with every number, so a plain test for money below zero would let it
  // through.
  const double nan = std::nan("");
  std::memcpy(nanMoney.data() + o.res + 4, &nan, 8);
  EXPECT_FALSE(SaveFile::IsValid(nanMoney));
}

// Puts damaged, missing or unusual files where the save or its backup belongs, then checks what
// the next start loads, tells the player and keeps on disk. The gold shows which source was used:
// after SaveTwice, 100 means the backup and 200 the file, while 0 means a new game.
class UnreadableSave : public SaveFileTest {
 protected:
  // An empty storage folder and a new game on it.
  void StartOver() {
    // The tests loop over several cases in one folder. A .bad file left by one case would push the
    // next damaged file to another name, such as .bad1, so the folder is emptied in between.
    std::filesystem::remove_all(Dir());
    std::filesystem::create_directories(Dir());
    NewWorld();
  }
  // Two saves: the backup holds 100 gold, the file 200.
  void SaveTwice() {
    // The first save finds no earlier file, so only the second leaves a backup, holding what the
    // first one wrote. A failed ASSERT in here returns from this helper only, not from the test
    // that called it.
    game::testing::WalletState(res()).m_money = 100.0;
    ASSERT_TRUE(manager().SaveByBin());
    game::testing::WalletState(res()).m_money = 200.0;
    ASSERT_TRUE(manager().SaveByBin());
    ASSERT_TRUE(std::filesystem::exists(BackupPath()));
  }
  static Bytes Damaged(const std::string& how, Bytes b) {
    // The bytes are cut to 500, or keep their length with each byte set to 0xAB, or, for any other
    // name, keep their layout with one impossible value. The save passed in must be longer than
    // 500 bytes.
    if (how == "truncated") return Bytes(b.begin(), b.begin() + 500);
    if (how == "garbage") return Bytes(b.size(), 0xAB);
    // The counts given to OffsetsFor don't matter here: the pets section starts before the first
    // pet and rune, and only later offsets depend on them.
    PutInt32(b, OffsetsFor(1, 0).pets + 4, -1);  // a negative pet count
    return b;
  }
};

TEST_F(UnreadableSave, IsKeptAsideAndTheBackupLoaded) {
  for (const std::string how : {"truncated", "garbage", "negative pets"}) {
    StartOver();
    SaveTwice();
    const Bytes bad = Damaged(how, FileBytes(SavePath()));
    WriteFile(SavePath(), bad);

    NewWorld();
    EXPECT_EQ(game::testing::WalletState(res()).m_money, 100.0) << how;
    EXPECT_EQ(LastToast(), SaveFile::kUnreadableBackup) << how;
    EXPECT_EQ(FileBytes(SavePath() + ".bad"), bad) << how;  // the original, untouched
    // The damaged file is moved, not copied, and the load writes no new one. If it stayed at the
    // save path, the next save could turn it into the backup and lose the last good state.
    EXPECT_EQ(Files(), (std::vector<std::string>{"zhuwenjian.dat.bad", "zhuwenjian.dat.bak"})) << how;

    ASSERT_TRUE(manager().SaveByBin());  // the next save keeps the damaged file where it is
    EXPECT_EQ(FileBytes(SavePath() + ".bad"), bad) << how;
  }
}

TEST_F(UnreadableSave, WithoutAValidBackupANewGameStarts) {
  for (const std::string how : {"truncated", "garbage", "negative pets"}) {
    StartOver();
    game::testing::WalletState(res()).m_money = 300.0;
    ASSERT_TRUE(manager().SaveByBin());  // one save: no backup
    ASSERT_FALSE(std::filesystem::exists(BackupPath()));
    const Bytes bad = Damaged(how, FileBytes(SavePath()));
    WriteFile(SavePath(), bad);
    WriteFile(SavePath() + ".bad", Bytes{1, 2, 3});  // from an earlier failure: never overwritten

    NewWorld();
    EXPECT_EQ(game::testing::WalletState(res()).m_money, 0.0) << how;
    EXPECT_EQ(manager().GetGqId(), 1) << how;
    EXPECT_EQ(LastToast(), SaveFile::kUnreadableNewGame) << how;
    EXPECT_EQ(FileBytes(SavePath() + ".bad"), (Bytes{1, 2, 3})) << how;
    // The name .bad is already taken, so the damaged file goes to the next one, .bad1, and both
    // stay available.
    EXPECT_EQ(FileBytes(SavePath() + ".bad1"), bad) << how;
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << how;
  }
}

TEST_F(UnreadableSave, ADamagedBackupIsKeptAsideToo) {
  SaveTwice();
  const Bytes bad = Damaged("garbage", FileBytes(SavePath()));
  const Bytes badBackup = Damaged("truncated", FileBytes(BackupPath()));
  WriteFile(SavePath(), bad);
  WriteFile(BackupPath(), badBackup);
  NewWorld();
  // Both sources fail, so the toast speaks of a new game, not of a backup. Each file is set aside
  // under its own name, and neither can overwrite the other.
  EXPECT_EQ(LastToast(), SaveFile::kUnreadableNewGame);
  EXPECT_EQ(FileBytes(SavePath() + ".bad"), bad);
  EXPECT_EQ(FileBytes(BackupPath() + ".bad"), badBackup);
}

TEST_F(UnreadableSave, AMissingFileLoadsTheBackupAndKeepsIt) {
  for (const std::string how : {"deleted", "dangling link"}) {
    StartOver();
    SaveTwice();
    const Bytes backup = FileBytes(BackupPath());
    std::filesystem::remove(SavePath());
    // The name exists but its target does not, so there is no content to call damaged. The case
    // has to be reported as a missing file, just like a deleted one.
    if (how == "dangling link") std::filesystem::create_symlink(Dir() / "gone", SavePath());

    NewWorld();
    EXPECT_EQ(game::testing::WalletState(res()).m_money, 100.0) << how;
    EXPECT_EQ(LastToast(), SaveFile::kMissingBackup) << how;
    game::testing::WalletState(res()).m_money = 500.0;
    // Normally a save turns the previous file into the backup. There is no previous file here, so
    // the backup with 100 gold must survive while the new file takes the 500.
    ASSERT_TRUE(manager().SaveByBin()) << how;
    EXPECT_EQ(FileBytes(BackupPath()), backup) << how;  // the first save after it keeps the backup
    NewWorld();
    EXPECT_EQ(game::testing::WalletState(res()).m_money, 500.0) << how;
  }
  // is_symlink looks at the link itself, where exists would follow it to the missing target and
  // answer false. The check can stand after the loop because the folder still holds the last case,
  // the link.
  EXPECT_TRUE(std::filesystem::is_symlink(SavePath() + ".bad"));  // the link itself, kept aside
}

TEST_F(UnreadableSave, SpecialAndOversizedFilesAreRefusedWithoutReading) {
  // Opening the fifo would hang without a writer, and reading the big file would fill 1 GiB of
  // memory. The load therefore has to look at the kind and size of the file before it opens it.
  for (const std::string how : {"fifo", "directory", "1 GiB"}) {
    StartOver();
    SaveTwice();
    // mkfifo and create_directory need a free name, so the good save is removed first; its backup
    // with 100 gold stays.
    std::filesystem::remove(SavePath());
    if (how == "fifo") {
      ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0);  // opening it to read would block
    } else if (how == "directory") {
      std::filesystem::create_directory(SavePath());
    } else {
      WriteFile(SavePath(), Bytes{1});
      std::filesystem::resize_file(SavePath(), std::uintmax_t{1} << 30);  // sparse: no disk used
    }
    NewWorld();
    EXPECT_EQ(game::testing::WalletState(res()).m_money, 100.0) << how;
    EXPECT_EQ(LastToast(), SaveFile::kUnreadableBackup) << how;
    // exists only asks for the file's status and does not open it, so the check doesn't block on
    // the fifo.
    EXPECT_TRUE(std::filesystem::exists(SavePath() + ".bad")) << how;
  }
}

TEST_F(UnreadableSave, BrokenContentStopsTheLoadWithEverySaveUntouched) {
  SaveTwice();
  const Bytes file = FileBytes(SavePath());
  const Bytes backup = FileBytes(BackupPath());
  const std::vector<std::string> before = Files();
  {
    // The copy lives until the end of this block. Its destructor then restores the earlier assets
    // root, so the start after the block sees whole catalogues again.
    testing::AssetsCopy assets;
    assets.Truncate("catalogue/weapons.json", 300);
    // Section sizes come from the catalogues, so with a broken one a good save can't be told from
    // a damaged one. The error has to come before any save is judged, moved aside or replaced.
    EXPECT_THROW(NewWorld(), ConfigError);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(FileBytes(SavePath()), file);
    EXPECT_EQ(FileBytes(BackupPath()), backup);
  }
  NewWorld();  // the content repaired: the same save loads
  EXPECT_EQ(game::testing::WalletState(res()).m_money, 200.0);
}

TEST_F(SaveFileTest, FailingSavesToastOncePerRunOfFailures) {
  const auto failures = [this] {
    // Counts by text, so other toasts don't disturb the result.
    return std::count_if(manager().RecentMessages().begin(), manager().RecentMessages().end(),
                         [](const ToastMessage& m) { return m.text == SaveFailureNotice::kSaveFailed; });
  };
  const auto blockTheBackup = [this] {  // a directory where the backup goes
    // A directory with something in it can't be replaced by renaming a file onto it, so making the
    // backup must fail. An existing backup file is removed first, because a directory can't be
    // created over it.
    std::filesystem::remove(BackupPath());
    std::filesystem::create_directories(Dir() / "zhuwenjian.dat.bak" / "in the way");
  };
  ASSERT_TRUE(manager().SaveByBin());
  blockTheBackup();
  EXPECT_FALSE(manager().SaveByBin());
  EXPECT_FALSE(manager().SaveByBin());
  EXPECT_EQ(failures(), 1);
  EXPECT_EQ(manager().RecentMessages().back().color, IdleColor::Red());
  std::filesystem::remove_all(Dir() / "zhuwenjian.dat.bak");
  EXPECT_TRUE(manager().SaveByBin());  // the next autosave retries and succeeds
  // The successful save adds no toast of its own but ends the run of failures. Without that, the
  // failure that follows would stay silent and the count would remain 1.
  EXPECT_EQ(failures(), 1);
  blockTheBackup();
  EXPECT_FALSE(manager().SaveByBin());
  EXPECT_EQ(failures(), 2);  // a new run of failures is told again
}

TEST_F(SaveFileTest, NoFileStartsANewGameQuietly) {
  // The fixture has already started the game before this body runs, so the test only looks at what
  // that start left: a log entry and no toast.
  EXPECT_TRUE(log().Contains("初始化"));
  EXPECT_TRUE(manager().RecentMessages().empty());
}

TEST_F(SaveFileTest, FailingWriteInTheMiddleLosesOnlyThatSave) {
  game::testing::WalletState(res()).m_money = 100.0;
  ASSERT_TRUE(manager().SaveByBin());
  game::testing::WalletState(res()).m_money = 150.0;
  ASSERT_TRUE(manager().SaveByBin());
  // After two saves the file holds 150 and the backup 100. Both must come through the failing
  // third save unchanged.
  const Bytes file = FileBytes(SavePath());
  const Bytes backup = FileBytes(BackupPath());

  game::testing::WalletState(res()).m_money = 999.0;
  // Files of this process may grow to 300 bytes only: the write stops part-way.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write return an error that the save can handle.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
  // but could not raise a lowered hard limit.
  small.rlim_cur = 300;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = manager().SaveByBin();
  const bool uploaded = manager().SaveToServer().has_value();
  // The limit and the signal handling apply to the whole process, so both are restored before the
  // checks, whose own output may go to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);

  EXPECT_FALSE(written);
  EXPECT_FALSE(uploaded);  // the older file on disk is not uploaded in its place
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "存档写入失败"));
  EXPECT_EQ(FileBytes(SavePath()), file);
  EXPECT_EQ(FileBytes(BackupPath()), backup);
  // The half-written temporary file must be gone as well, not only kept away from the real save.
  for (const std::string& name : Files()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  NewWorld();
  EXPECT_EQ(game::testing::WalletState(res()).m_money, 150.0);
  ASSERT_TRUE(manager().SaveByBin());  // and saving works again
}

TEST_F(SaveFileTest, SaveOnExitWritesTheRunningGame) {
  game::testing::WalletState(res()).m_money = 42.0;
  // SaveOnExit is given no manager, so it has to find the running game by itself. The 42 differs
  // from a new game's 0 and so proves that a file was written and read.
  EXPECT_TRUE(SaveFile::SaveOnExit());
  NewWorld();
  EXPECT_EQ(game::testing::WalletState(res()).m_money, 42.0);
}

}  // namespace
}  // namespace game

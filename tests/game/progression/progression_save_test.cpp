// The pet and achievement sections inside the whole save file, as a restart reads them.

#include <gtest/gtest.h>

#include "game/core/battle_pet_link.h"
#include "game/data/idle_common.h"
#include "tests/game/progression/progression_fixture.h"
#include "tests/game/progression/cj_manager_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace game::testing {
namespace {

class ProgressionSaveTest : public ProgressionTest {
 protected:
  void TearDown() override {
    IdleCommon::version = 1;
    ProgressionTest::TearDown();
  }
  // Writes the save, then starts the game again from it `days` later.
  void Restart(int days) {
    ASSERT_TRUE(manager().SaveByBin());
    const double now = clock().m_ServerTime;
    NewWorld();
    clock().m_ServerTime = now + 86400.0 * days;
    AllowUnscripted();
    manager().LoadData();
  }
};

TEST_F(ProgressionSaveTest, PetsAndAchievementsSurviveARestart) {
  AllowUnscripted();
  roster().CreatePetByType(IdlePetQuality::ShenHua).m_lv = 42;
  IdlePetManagerTestAccess::PetNum(roster()) = 17;
  ASSERT_FALSE(IdlePetManagerTestAccess::PetSkill(roster()).empty());
  IdlePetManagerTestAccess::PetSkill(roster()).back().m_num = 3;
  cj().AddCjNum(IdleCjType::杀怪数, 123456);
  ASSERT_FALSE(IdleCjManagerTestAccess::CjData(cj()).empty());
  const std::int32_t killsId = [] {
    for (const IdleCjConfigData& c : IdleCjManagerTestAccess::CjData(cj())) {
      if (c.m_type == IdleCjType::杀怪数) return c.m_id;
    }
    return -1;
  }();
  ASSERT_TRUE(cj().GetReward(killsId));
  IdleCjManagerTestAccess::IsPingLun(cj()) = true;
  const std::vector<IdlePetData> pets = IdlePetManagerTestAccess::PetData(roster());

  Restart(0);
  ASSERT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), pets.size());
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster())[1].m_lv, 42);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster())[1].m_quality, IdlePetQuality::ShenHua);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster())[1].m_cj, pets[1].m_cj);
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 17);
  EXPECT_EQ(IdlePetManagerTestAccess::PetSkill(roster()).back().m_num, 3);
  const IdleCjConfigData& kills = *cj().GetCjDataById(killsId);
  EXPECT_EQ(kills.m_curValue, 123456);
  EXPECT_EQ(kills.m_curLv, 1);
  EXPECT_TRUE(kills.m_isGet[0]);
  EXPECT_TRUE(IdleCjManagerTestAccess::IsPingLun(cj()));
  // The battle field still reaches the loaded roster.
  EXPECT_EQ(BattlePetLink::Get().PetCount(), static_cast<std::int32_t>(pets.size()));
}

TEST_F(ProgressionSaveTest, TheDailyCycleMovesOnlyOnANewDay) {
  ASSERT_TRUE(cj().GetDailyReward());
  Restart(0);
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 0);
  EXPECT_TRUE(cj().IsGetCurDaily());
  Restart(1);
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 1);
  EXPECT_FALSE(cj().IsGetCurDaily());
  EXPECT_TRUE(cj().IsGetDayily(0));
  Restart(1);
  Restart(1);
  EXPECT_EQ(IdleCjManagerTestAccess::DailyNum(cj()), 0);
  EXPECT_FALSE(cj().IsGetDayily(0));
}

}  // namespace
}  // namespace game::testing

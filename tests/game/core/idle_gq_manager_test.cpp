/*
 * Runs the stage loop of IdleGqManager frame by frame: refilling the idle field, fighting a timed
 * wave, a tower floor or a pet challenge, and settling the win or loss. A test sets the stage or
 * floor, starts a mode, kills monsters and then steps a frame, since the result is settled in the
 * manager's update and not at the last kill. A finished mode returns to the idle state, except
 * that a won wave starts the next one. Expected hit points are worked out from the LevelConfig
 * rows, so they follow the table's content.
 */
#include "game/core/idle_gq_manager.h"

#include "field_fixture.h"
#include "game/core/gq_rules.h"
#include "game/data/level_config.h"
#include "game/data/save_io.h"
#include "infra/broadcast_center.h"
#include "infra/idle_event.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/core/gq_manager_access.h"

namespace game::testing {
namespace {

using engine::GameObject;

class IdleGqManagerTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    AllowUnscripted();  // path start indices and template draws give their lowest value
    GameObject& field = GameObject::Create("Field");
    // Kept inactive while it is set up, so that the manager starts with its templates, spawn point
    // and positions already assigned.
    field.SetActive(false);
    gq_ = &field.AddComponent<IdleGqManager>();
    gq_->m_monsterTemplates = {MonsterTemplate(true, "slime"), MonsterTemplate(true, "bat")};
    GameObject& spawn = GameObject::Create("spawn", &field.transform());
    gq_->m_spawPos = &spawn;
    for (int i = 0; i < 10; ++i) gq_->m_initPos.emplace_back(GameObject::Create("p", &field.transform()));
    field.SetActive(true);
    IdleManagerTestAccess::GqId(manager()) = 1;
    PrepareArrow0();
  }

  static const LevelConfig& Row(std::int32_t stage) { return LevelConfig::ConfigMap().at(stage); }
  std::vector<IdleMonster*> Living() const {
    std::vector<IdleMonster*> out;
    for (const auto& m : gq_->m_Monsters)
      if (m) out.push_back(m->GetComponent<IdleMonster>());
    return out;
  }
  // Kills `n` living monsters through a pet shot of their full hit points.
  void Kill(std::size_t n) {
    // Works on a snapshot, because a kill may change the monster list during the loop. Asking for
    // more monsters than are alive kills those there are.
    auto living = Living();
    for (std::size_t i = 0; i < n && i < living.size(); ++i) {
      const float hp = living[i]->GetCurHp();
      BattlePetLink::Get().battlePetDamage = [hp] {
        // The cast drops the fraction, and the added 1 makes up for it: 12.6 hit points become 12
        // + 1 = 13, enough to kill in one hit.
        return std::optional<std::int32_t>(static_cast<std::int32_t>(hp) + 1);
      };
      living[i]->ReceiveHp(0, true);
    }
    BattlePetLink::Reset();
  }

  IdleGqManager* gq_ = nullptr;
};

// The first fill waits for the timer: nothing at 0.9 s, the full twenty at 1.1 s. Idle monsters
// take their hit points from the row's hp, while waves use bosshp.
TEST_F(IdleGqManagerTest, NewGameFillsTheFieldWithTwentyStageOneMonstersAfterOneSecond) {
  Seconds(0.9f);
  EXPECT_EQ(gq_->LivingCount(), 0);
  Seconds(0.2f);
  ASSERT_EQ(gq_->LivingCount(), GqRules::kIdleFieldSize);
  for (IdleMonster* m : Living()) {
    EXPECT_FLOAT_EQ(m->GetMaxHp(), static_cast<float>(Row(1).hp));
    EXPECT_EQ(m->m_money, 1);
  }
}

// A refill adds only what is missing, 5 monsters to the 15 left. After the next three kills half a
// second is too short, so the count stays at 17.
TEST_F(IdleGqManagerTest, RefillsAtMostOncePerSecondAfterKills) {
  Seconds(1.1f);
  ASSERT_EQ(gq_->LivingCount(), 20);
  Kill(5);
  EXPECT_EQ(gq_->LivingCount(), 15);
  Frame();
  EXPECT_EQ(gq_->LivingCount(), 15);  // the timer restarted at the last refill
  Seconds(1.0f);
  EXPECT_EQ(gq_->LivingCount(), 20);
  Kill(3);
  Seconds(0.5f);
  EXPECT_EQ(gq_->LivingCount(), 17);
}

// The share of bosshp grows in steps with the stage: 10 still gives 0.6 and 11 already 0.7, while
// 40 gives 0.9 and 41 the full value.
TEST_F(IdleGqManagerTest, WaveHitPointsScaleByStage) {
  const std::pair<int, float> cases[] = {{10, 0.6f}, {11, 0.7f}, {25, 0.85f}, {40, 0.9f}, {41, 1.0f}};
  for (const auto& [stage, factor] : cases) {
    IdleManagerTestAccess::GqId(manager()) = stage;
    // Called again while the previous wave is still alive; the count of ten shows that the old
    // monsters are replaced, not added to.
    gq_->Challenge();
    ASSERT_EQ(gq_->LivingCount(), 10);
    EXPECT_EQ(gq_->GetState(), GqState::Challge);
    for (IdleMonster* m : Living()) {
      EXPECT_FLOAT_EQ(m->GetMaxHp(), static_cast<float>(Row(stage).bosshp) * factor) << stage;
      EXPECT_EQ(m->m_money, GqRules::MonsterMoney(stage));
    }
  }
}

// Monster i starts at path index 2 * i, so the ten take 0, 2, 4 and so on up to 18 and do not
// stand on top of each other.
TEST_F(IdleGqManagerTest, WaveMonstersStartAtEvenPathPoints) {
  gq_->Challenge();
  const auto living = Living();
  ASSERT_EQ(living.size(), 10u);
  for (std::size_t i = 0; i < living.size(); ++i)
    EXPECT_EQ(living[i]->GetComponent<infra::Rotate>()->startIndex, static_cast<int>(2 * i));
}

// The last stage repeats: a win at 3999 leads to 4000, and a win at 4000 counts as won and starts
// another wave but leaves the stage at 4000.
TEST_F(IdleGqManagerTest, WonWaveRaisesTheStageAndChainsTheNextWave) {
  IdleManagerTestAccess::GqId(manager()) = 3999;
  gq_->Challenge();
  Frame();
  Kill(10);
  Frame();
  EXPECT_EQ(manager().GetGqId(), 4000);
  EXPECT_EQ(gq_->GetState(), GqState::Challge);
  EXPECT_EQ(gq_->LivingCount(), 10);
  // The timer is back at zero, so the chained wave gets its full time.
  EXPECT_FLOAT_EQ(gq_->GetChalegeTimer(), 0.0f);
  Kill(10);
  Frame();
  EXPECT_EQ(manager().GetGqId(), 4000);
  EXPECT_EQ(gq_->LivingCount(), 10);
  EXPECT_EQ(gq_->stats().wavesWon, 2);
}

// The win raises the stage from 9 to 10 and applies that stage's milestone in the same frame.
TEST_F(IdleGqManagerTest, StageMilestoneUnlocksAnArrow) {
  IdleManagerTestAccess::GqId(manager()) = 9;
  gq_->Challenge();
  Kill(10);
  Frame();
  EXPECT_EQ(manager().GetGqId(), 10);
  EXPECT_TRUE(manager().GetArrowByIdx(1).IsUnlock);
}

// A wave times out after 30 seconds. The stage stays at 5, the 10 - 4 = 6 survivors keep their
// wave hit points, and the idle refill adds only 14 monsters to reach twenty.
TEST_F(IdleGqManagerTest, LostWaveKeepsItsSurvivorsAndTheFieldRefillsBesideThem) {
  IdleManagerTestAccess::GqId(manager()) = 5;
  gq_->Challenge();
  Kill(4);
  Seconds(30.05f);
  EXPECT_EQ(gq_->GetState(), GqState::Idle);
  EXPECT_EQ(LastText(), "挑战失败！");
  const auto survivors = Living();
  ASSERT_EQ(survivors.size(), 6u);
  for (IdleMonster* m : survivors) EXPECT_FLOAT_EQ(m->GetMaxHp(), static_cast<float>(Row(5).bosshp) * 0.6f);
  Seconds(1.1f);
  EXPECT_EQ(gq_->LivingCount(), 20);
  EXPECT_EQ(manager().GetGqId(), 5);
}

// The second press does not end the wave itself: the state is unchanged until the next frame,
// which settles it as a loss.
TEST_F(IdleGqManagerTest, ChallengeButtonDuringAWaveGivesUpOnTheNextFrame) {
  gq_->OnClickChallenge();
  EXPECT_EQ(gq_->GetState(), GqState::Challge);
  Frame();
  gq_->OnClickChallenge();
  EXPECT_EQ(gq_->GetState(), GqState::Challge);
  Frame();
  EXPECT_EQ(gq_->GetState(), GqState::Idle);
  EXPECT_EQ(LastText(), "挑战失败！");
  EXPECT_EQ(gq_->stats().wavesLost, 1);
}

// Floor n reads the stage row 10 * n, so floor 100 uses row 1000, with twenty times its bosshp.
// The gold goes by the floor number, not by that row, and a win on floor 100 leaves the floor at
// 100.
TEST_F(IdleGqManagerTest, TowerWinRaisesTheFloorUpToOneHundred) {
  for (const auto& [floor, next] : {std::pair{1, 2}, std::pair{100, 100}}) {
    IdleGqManagerTestAccess::MaxTalv(*gq_) = floor;
    gq_->ChallengeTaGQ();
    ASSERT_EQ(gq_->LivingCount(), 3);
    for (IdleMonster* m : Living()) {
      EXPECT_FLOAT_EQ(m->GetMaxHp(), static_cast<float>(20 * Row(10 * floor).bosshp));
      EXPECT_EQ(m->m_money, GqRules::MonsterMoney(floor));
    }
    Kill(3);
    Frame();
    EXPECT_EQ(gq_->GetMaxTalv(), next);
    EXPECT_EQ(gq_->GetState(), GqState::Idle);
    EXPECT_EQ(LastText(), "挑战成功！");
  }
}

// Unlike a lost wave, a lost tower fight also removes the two monsters still alive. The floor is
// kept.
TEST_F(IdleGqManagerTest, LostTowerClearsTheField) {
  IdleGqManagerTestAccess::MaxTalv(*gq_) = 7;
  gq_->ChallengeTaGQ();
  Kill(1);
  Seconds(30.05f);
  EXPECT_EQ(gq_->GetState(), GqState::Idle);
  EXPECT_EQ(gq_->LivingCount(), 0);
  EXPECT_EQ(gq_->GetMaxTalv(), 7);
  EXPECT_EQ(LastText(), "挑战失败！");
}

// At stage 119 five keys do not help, since the stage is checked first; at 120 one key is too few
// for challenge 2. Neither refusal takes a key.
TEST_F(IdleGqManagerTest, PetChallengeChecksTheStageThenTheKeys) {
  IdleManagerTestAccess::GqId(manager()) = 119;
  game::testing::WalletState(wallet()).m_keyA = 5;
  gq_->ChallengePetData(2);
  EXPECT_EQ(LastText(), "通过第120关解锁挑战!");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyA, 5);
  IdleManagerTestAccess::GqId(manager()) = 120;
  game::testing::WalletState(wallet()).m_keyA = 1;
  gq_->ChallengePetData(2);
  EXPECT_EQ(LastText(), "宠物之匙不足！");
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyA, 1);
  EXPECT_EQ(gq_->GetState(), GqState::Idle);
}

// The challenge number is also its price in keys, so number 3 leaves 4 - 3 = 1.
TEST_F(IdleGqManagerTest, PetChallengeWinGrantsASkillAndAPet) {
  IdleManagerTestAccess::GqId(manager()) = 200;
  game::testing::WalletState(wallet()).m_keyA = 4;
  int created = 0;
  int skill = 0;
  int refreshes = 0;
  infra::BroadcastCenter::registerBroadcast(infra::IdleEvent::RefreshPet);
  infra::BroadcastCenter::addListener(
      infra::IdleEvent::RefreshPet,
      infra::BroadcastCallback::Of(this, "count", [&](const std::string&, infra::DataBundle*) { ++refreshes; }));
  gq_->ChallengePetData(3);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyA, 1);
  EXPECT_EQ(gq_->GetState(), GqState::PetGq);
  EXPECT_EQ(gq_->m_petGqIdx, 3);
  ASSERT_EQ(gq_->LivingCount(), 1);
  EXPECT_FLOAT_EQ(Living()[0]->GetMaxHp(), 7000000.0f);
  EXPECT_EQ(Living()[0]->m_money, 0);  // the template's gold
  BattlePetLink& link = BattlePetLink::Get();
  Kill(1);
  // These hooks are set after Kill, which resets the link, and before the frame that pays the
  // reward.
  link.createPet = [&] { ++created; };
  link.addSkill = [&](std::int32_t f) { skill = f; };
  Frame();
  EXPECT_EQ(gq_->GetState(), GqState::Idle);
  EXPECT_EQ(LastText(), "挑战成功！");
  EXPECT_EQ(skill, 3);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(refreshes, 1);
  // The listener refers to counters local to this test, so the channel is removed before they go
  // out of scope.
  infra::BroadcastCenter::removeBroadCast(infra::IdleEvent::RefreshPet);
}

// Stage 4001 has no row, so neither the idle refill nor a wave spawns anything. Floor 401 asks for
// row 10 * 401 = 4010, which is missing too, and the state stays idle in each case.
TEST_F(IdleGqManagerTest, StageOrFloorTheTableLacksIsLoggedAndRefused) {
  IdleManagerTestAccess::GqId(manager()) = GqRules::kMaxStage + 1;
  Seconds(1.1f);
  EXPECT_EQ(gq_->LivingCount(), 0);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "content error: cfg_Level: no row with key 4001"));
  gq_->Challenge();
  EXPECT_EQ(gq_->GetState(), GqState::Idle);
  EXPECT_EQ(gq_->LivingCount(), 0);
  IdleGqManagerTestAccess::MaxTalv(*gq_) = 401;
  gq_->ChallengeTaGQ();
  EXPECT_EQ(gq_->GetState(), GqState::Idle);
  EXPECT_EQ(gq_->LivingCount(), 0);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "content error: cfg_Level: no row with key 4010"));
}

// Since the number is the price, charging for -3 would add three keys and 0 would cost nothing.
// The balance therefore has to stay at zero.
TEST_F(IdleGqManagerTest, PetChallengeOutsideOneToFourIsRefused) {
  game::testing::WalletState(wallet()).m_keyA = 0;
  gq_->ChallengePetData(-3);
  gq_->ChallengePetData(0);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyA, 0);
  EXPECT_EQ(gq_->GetState(), GqState::Idle);
}

// Before the first fill there is nobody to aim at, and the result is null.
TEST_F(IdleGqManagerTest, TargetIsALivingMonsterOrNone) {
  EXPECT_EQ(gq_->GetTarget(), nullptr);
  Seconds(1.1f);
  GameObject* t = gq_->GetTarget();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->GetComponent<IdleMonster>(), nullptr);
}

TEST_F(IdleGqManagerTest, TowerSectionRoundTripsAndForgetsTheRewardOnANewDay) {
  IdleGqManagerTestAccess::MaxTalv(*gq_) = 42;
  IdleGqManagerTestAccess::IsGet(*gq_) = true;
  SaveWriter w;
  gq_->SaveData(w);
  ASSERT_EQ(w.Bytes().size(), 5u);
  for (const bool newDay : {false, true}) {
    // Init clears the values set above, so what is read afterwards can come only from the saved
    // bytes.
    gq_->Init();
    SaveReader r(w.Bytes());
    ASSERT_TRUE(gq_->LoadData(r, newDay));
    EXPECT_EQ(gq_->GetMaxTalv(), 42);
    EXPECT_EQ(gq_->IsGetTowerReward(), !newDay);
  }
  // Three of the five bytes are too few, and the load reports this through its return value.
  SaveReader shortData(w.Bytes().data(), 3);
  EXPECT_FALSE(gq_->LoadData(shortData, false));
}

}  // namespace
}  // namespace game::testing

/*
 * The tests set up one arrow with PrepareArrow0, spawn a monster through LiveMonster, fix the
 * coming random rolls with Script and then call ReceiveHp, whose second argument marks a pet's
 * shot. They read the outcome from the monster's hit points, the number shown for the hit, the
 * wallet and the last message. Damage carries its critical flag in its sign: a negative value is
 * critical and its magnitude is what is taken. Several helpers reach singletons that outlast a
 * single hit, so a test sets the pet callbacks and rolls before the hit that consumes them.
 */
#include "game/core/idle_monster.h"

#include "field_fixture.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "game/progression/weapon_config_data.h"
#include "tests/game/core/wallet_access.h"

namespace game::testing {
namespace {

using engine::ui::Color;

class IdleMonsterTest : public FieldTest {};

// The pet's -250 means 250 points of critical damage: 1000 - 250 leaves 750, so the bar stands at
// 0.75. The number's text has a minus sign for normal hits too, so only colour and weight tell the
// two apart.
TEST_F(IdleMonsterTest, CriticalHitRemovesItsMagnitudeAndShowsBoldRed) {
  PrepareArrow0();
  IdleMonster& m = LiveMonster(1000.0f);
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(-250); };
  Script({50});  // the arrow's own crit roll (not critical); the pet's critical damage replaces it
  m.ReceiveHp(0, true);
  EXPECT_FLOAT_EQ(m.GetCurHp(), 750.0f);
  const auto numbers = Numbers(m);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->text, "-250");
  EXPECT_EQ(numbers[0]->color, Color::Red());
  EXPECT_TRUE(numbers[0]->bold);
  EXPECT_FLOAT_EQ(m.GetComponentInChildren<HPUI>()->GetUIRate(), 0.75f);
}

TEST_F(IdleMonsterTest, NormalHitShowsTheSameTextInTheDefaultStyle) {
  PrepareArrow0();
  IdleMonster& m = LiveMonster(1000.0f);
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(250); };
  // The rolls are crossed on purpose: if the arrow's critical result leaked into the pet's hit,
  // the number would come out red and bold.
  Script({0});  // the arrow's roll is critical, the pet's hit is not
  m.ReceiveHp(0, true);
  const auto numbers = Numbers(m);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0]->text, "-250");
  EXPECT_EQ(numbers[0]->color, Color::White());
  EXPECT_FALSE(numbers[0]->bold);
}

TEST_F(IdleMonsterTest, ArrowHitTakesTheGameManagersDamage) {
  PrepareArrow0();
  // GetMainDamage consumes a roll itself, so the same value is scripted again before the hit. Both
  // calls then reach the same critical result and can be compared.
  Script({0});
  const std::int32_t expected = manager().GetMainDamage(0);  // critical: negative
  ASSERT_LT(expected, 0);
  IdleMonster& m = LiveMonster(100000.0f);
  Script({0});
  m.ReceiveHp(0, false);
  // The expected value is negative, so adding it lowers the hit points.
  EXPECT_FLOAT_EQ(m.GetCurHp(), 100000.0f + static_cast<float>(expected));
  ASSERT_EQ(Numbers(m).size(), 1u);
  EXPECT_EQ(Numbers(m)[0]->text, std::to_string(expected));  // negative: "-N"
  EXPECT_TRUE(Numbers(m)[0]->bold);
}

// The pet's damage applies only if the monster has a health bar. Here the callback offers a
// critical 5000, yet the hit takes the arrow's own amount in the normal style.
TEST_F(IdleMonsterTest, PetShotWithoutHealthBarDealsTheArrowsDamage) {
  PrepareArrow0();
  Script({50});
  const std::int32_t arrow = manager().GetMainDamage(0);
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(-5000); };
  IdleMonster& m = LiveMonster(100000.0f, 1, /*withBar=*/false);
  Script({50});
  m.ReceiveHp(0, true);
  EXPECT_FLOAT_EQ(m.GetCurHp(), 100000.0f - static_cast<float>(arrow));
  EXPECT_FALSE(Numbers(m)[0]->bold);
}

TEST_F(IdleMonsterTest, AHealthBarGainedLaterOrReplacedIsTheOneUpdated) {
  PrepareArrow0();
  Script({50});
  const std::int32_t arrow = manager().GetMainDamage(0);
  // The pet deals 100 below. If the arrow dealt 100 as well, the test could not tell which of the
  // two was used.
  ASSERT_NE(arrow, 100);
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(100); };
  IdleMonster& m = LiveMonster(1000.0f, 1, /*withBar=*/false);
  // The bar is a child object of the monster. Since it can arrive or change between hits, a
  // reference kept from the monster's start would miss it.
  const auto addBar = [&m] {
    engine::GameObject& bar = engine::GameObject::Create("hp", &m.transform());
    return &bar.AddComponent<HPUI>();
  };
  Script({50});
  m.ReceiveHp(0, true);  // no bar yet: the arrow's damage
  const float afterArrow = m.GetCurHp();
  EXPECT_FLOAT_EQ(afterArrow, 1000.0f - static_cast<float>(arrow));

  HPUI* first = addBar();
  Script({50});
  m.ReceiveHp(0, true);  // now a bar: the pet's damage, shown on it
  EXPECT_FLOAT_EQ(m.GetCurHp(), afterArrow - 100.0f);
  EXPECT_FLOAT_EQ(first->GetUIRate(), m.GetHpRate());

  // The first bar has to be gone before the next hit, not at the end of the frame, so that the
  // second is the one left to find.
  engine::Object::DestroyImmediate(&first->gameObject());
  HPUI* second = addBar();
  Script({50});
  m.ReceiveHp(0, true);
  // Two pet hits of 100 have followed the arrow's hit, hence 200 below the value noted after it.
  EXPECT_FLOAT_EQ(m.GetCurHp(), afterArrow - 200.0f);
  EXPECT_FLOAT_EQ(second->GetUIRate(), m.GetHpRate());
}

TEST_F(IdleMonsterTest, DamageNumberRisesGrowsAndGoes) {
  PrepareArrow0();
  IdleMonster& m = LiveMonster(1000.0f);
  Script({50});
  m.ReceiveHp(0, false);
  engine::GameObject& number = Numbers(m)[0]->gameObject();
  EXPECT_FLOAT_EQ(number.transform().localPosition().y, -5.0f);
  EXPECT_FLOAT_EQ(number.transform().localScale().x, 0.1f);
  // The handle can still be asked whether the object lives after it has been destroyed, which a
  // plain reference cannot.
  const engine::Ref<engine::GameObject> handle(number);
  Seconds(0.2f);
  ASSERT_TRUE(handle.alive());
  EXPECT_GT(handle->transform().localPosition().y, -5.0f);
  // With this the number has had 0.5 seconds in all: it must still exist at 0.2 and be out of
  // sight by now.
  Seconds(0.3f);
  EXPECT_FALSE(handle.alive() && handle->activeInHierarchy());  // gone, or back in its pool
}

TEST_F(IdleMonsterTest, KillingHitsNumberOutlivesTheMonster) {
  PrepareArrow0();
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(-100); };
  IdleMonster& m = LiveMonster(100.0f);
  m.transform().SetPosition({3, 0, 4});
  // A killing hit uses two rolls: the first for the arrow's critical chance, the second for
  // hatching a pet. A hit that leaves the monster alive uses only the first.
  Script({50, 0});
  m.ReceiveHp(0, true);
  const engine::Ref<engine::GameObject> monster(m.gameObject());
  engine::ui::TextMesh* number = nullptr;
  // The number of a killing hit is not under the monster, so the whole world is searched.
  // Returning false ends the visit at the first text found.
  engine::World::Current().VisitLoadedComponents(false, [&](engine::Component& c) {
    if (auto* t = dynamic_cast<engine::ui::TextMesh*>(&c)) number = t;
    return number == nullptr;
  });
  ASSERT_NE(number, nullptr);
  const engine::Ref<engine::GameObject> shown(number->gameObject());
  EXPECT_EQ(number->text, "-100");
  // As a child it would be destroyed along with the monster in the next frame, before the player
  // could read it.
  EXPECT_FALSE(number->transform().IsChildOf(m.transform()));
  Frame();
  EXPECT_FALSE(monster.alive());
  ASSERT_TRUE(shown.alive());
  // The number stays where the monster stood, at x = 3, after the monster is gone.
  EXPECT_NEAR(shown->transform().position().x, 3.0f, 1e-4f);
  Seconds(0.4f);
  EXPECT_FALSE(shown.alive() && shown->activeInHierarchy());  // gone, or back in its pool
}

TEST_F(IdleMonsterTest, KillPaysGoldWithTheSlotBonusAndAKillPoint) {
  // A stage-2 monster (gold 2) killed by an arrow whose open Money slot adds 100 %: 2 + 0 + 2.
  PrepareArrow0(insType::Money, 100);
  IdleMonster& m = LiveMonster(1.0f, 2);
  Script({50, 0});  // crit roll, pet roll
  m.ReceiveHp(0, false);
  EXPECT_TRUE(m.IsDead());
  EXPECT_EQ(m.m_money, 4);
  EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, 4.0);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 1);
  // The monster is already dead here but is removed only once a frame has passed, so its fields
  // can still be read above.
  const engine::Ref<engine::GameObject> handle(m.gameObject());
  Frame();
  EXPECT_FALSE(handle.alive());
}

// The gold weapon yields 2 on a base of 2; counters for gold earned and kills.
void GoldWeaponAndCounters() {
  WeaponConfigData gold;
  gold.m_typ = WeaponType::额外金币神器;
  gold.m_value = {100};  // 100 % at level 1: 2 on a base of 2
  gold.m_levValu = {1};
  gold.m_maxLev = 1;
  IdleWeaponManager::GetInstance().SetWeaponData({gold});
  // The ids 1 and 2 are the keys by which the test looks the two counters up again.
  IdleCjConfigData earned;
  earned.m_id = 1;
  earned.m_type = IdleCjType::获取金币;
  IdleCjConfigData kills;
  kills.m_id = 2;
  kills.m_type = IdleCjType::杀怪数;
  IdleCjManager::GetInstance().SetCatalogue({earned, kills});
}

TEST_F(IdleMonsterTest, StageTwoKillPaysTwoPlusTheGoldWeaponsTwo) {
  for (const bool boost : {false, true}) {
    PrepareArrow0();  // no Money slots
    // Runs in each pass so that the counters start afresh. Were they carried over, the gold
    // counter would read 8 in the second pass instead of 4.
    GoldWeaponAndCounters();
    game::testing::WalletState(wallet()).m_money = 0.0;
    game::testing::WalletState(wallet()).m_isDoubleMoney = boost;
    IdleMonster& m = LiveMonster(1.0f, 2);
    Script({50, 0});
    m.ReceiveHp(0, false);
    EXPECT_EQ(m.m_money, 4);
    // The kill is worth 2 + 2 = 4. The boost doubles what reaches the wallet, to 8, but not the
    // amount recorded on the monster or in the counter.
    EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, boost ? 8.0 : 4.0);
    IdleCjManager& cj = IdleCjManager::GetInstance();
    EXPECT_EQ(cj.GetCjDataById(1)->m_curValue, 4) << "the gold achievement counts the single payment";
    EXPECT_EQ(cj.GetCjDataById(2)->m_curValue, 1);
  }
}

// The slot bonus gives 2 + 2 = 4 and the boost pays that twice, making 8. The kill point is not
// doubled.
TEST_F(IdleMonsterTest, GoldBoostPaysTheKillTwice) {
  PrepareArrow0(insType::Money, 100);
  game::testing::WalletState(wallet()).m_isDoubleMoney = true;
  IdleMonster& m = LiveMonster(1.0f, 2);
  Script({50, 0});
  m.ReceiveHp(0, false);
  EXPECT_EQ(m.m_money, 4);  // the recorded payment is the single one
  EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, 8.0);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 1);
}

// The boundary case: 100 - 100 leaves exactly 0, which counts as dead.
TEST_F(IdleMonsterTest, HitEqualToTheHitPointsKills) {
  PrepareArrow0();
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(100); };
  IdleMonster& m = LiveMonster(100.0f);
  Script({50, 0});
  m.ReceiveHp(0, true);
  EXPECT_TRUE(m.IsDead());
  EXPECT_FLOAT_EQ(m.GetCurHp(), 0.0f);
}

TEST_F(IdleMonsterTest, DeadMonsterTakesNoFurtherHitsAndPaysOnce) {
  PrepareArrow0();
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(100); };
  IdleMonster& m = LiveMonster(100.0f, 3);
  Script({50, 0});
  m.ReceiveHp(0, true);
  m.ReceiveHp(0, true);  // a second projectile in the same frame: no roll, no pay
  EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, 3.0);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 1);
  int numbers = 0;
  engine::World::Current().VisitLoadedComponents(false, [&](engine::Component& c) {
    numbers += dynamic_cast<engine::ui::TextMesh*>(&c) != nullptr;
    return true;
  });
  // Every text in the world is counted, so a number from the ignored second hit would make this 2.
  EXPECT_EQ(numbers, 1);
}

TEST_F(IdleMonsterTest, PetShotWithAnIndexNamingNoArrowStillKillsAndPaysTheBaseGold) {
  PrepareArrow0();
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(10); };
  // One index lies beyond the prepared arrow and one is negative. Neither may be used to look up
  // an arrow's critical chance or Money slots.
  for (const std::int32_t idx : {7, -1}) {
    game::testing::WalletState(wallet()).m_money = 0.0;
    IdleMonster& m = LiveMonster(5.0f, 3);
    const engine::Ref<engine::GameObject> handle(m.gameObject());
    // With no arrow there is no critical roll, so the only value scripted is the one for the pet.
    Script({0});  // the pet roll
    m.ReceiveHp(idx, true);
    EXPECT_TRUE(m.IsDead()) << idx;
    EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, 3.0) << idx;
    Frame();
    EXPECT_FALSE(handle.alive()) << idx;
  }
}

// The roster size before the kill, the second roll of the killing hit, and whether a pet must be
// created.
struct PetRollCase {
  int pets;
  int roll;
  bool hatches;
};

TEST_F(IdleMonsterTest, RareRollHatchesAPetUnlessTheRosterIsFull) {
  // The cases sit on both limits: 4984 is the lowest roll that hatches and 4983 just misses, while
  // 40 pets still leave room and 41 do not.
  const PetRollCase cases[] = {
      {0, 4984, true}, {40, 4999, true}, {0, 4983, false}, {41, 4999, false}, {41, 4984, false}};
  for (const auto& c : cases) {
    PrepareArrow0();
    int created = 0;
    BattlePetLink& pets = BattlePetLink::Get();
    pets.petCount = [n = c.pets] { return n; };
    pets.createPet = [&created] { ++created; };
    pets.battlePetDamage = [] { return std::optional<std::int32_t>(10); };
    IdleMonster& m = LiveMonster(1.0f);
    Script({50, c.roll});
    m.ReceiveHp(0, true);
    EXPECT_EQ(created, c.hatches ? 1 : 0) << c.pets << " pets, roll " << c.roll;
  }
}

// The wallet refuses both the gold and the kill point while network time is missing, but the death
// itself must not depend on that payment.
TEST_F(IdleMonsterTest, KillWithoutNetworkTimeStillDiesButPaysNothing) {
  PrepareArrow0();
  clock().m_isGetServer = false;
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(10); };
  IdleMonster& m = LiveMonster(5.0f, 7);
  Script({50, 0});
  m.ReceiveHp(0, true);
  EXPECT_TRUE(m.IsDead());
  EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, 0.0);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 0);
  EXPECT_EQ(LastText(), "暂未获取网络时间");
}

}  // namespace
}  // namespace game::testing

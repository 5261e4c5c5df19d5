/*
 * Fires volleys from an arrow emitter and checks how many projectiles appear, which way each one
 * points, and what a shot adds to the wallet and to the counters of IdleCjManager. The fixture
 * builds a projectile template for each arrow kind and one emitter; a test then unlocks some
 * kinds, scripts the random rolls, calls CreateBulletByIdx and reads the shots back from the
 * scene. The order of the scripted rolls matters, since one roll picks the kind and some kinds
 * draw a second for a bonus. The last test drives the pet emitter, which gets its shot count
 * through BattlePetLink.
 */
#include "game/core/idle_bullet_creator_config.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "field_fixture.h"
#include "game/core/idle_pet_bullet_creator_config.h"
#include "game/core/projectile_mover.h"
#include "game/progression/idle_cj_manager.h"
#include "infra/base_object_pool.h"
#include "infra/object_pool_manager.h"
#include "tests/game/core/wallet_access.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class EmitterTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    hit_ = &GameObject::CreateTemplate("hit");
    for (int k = 0; k < IdleConfig::ArrowTypesCount; ++k) {
      std::string name = "arrow";
      // Adding k to '0' gives one digit, so k = 3 makes "arrow3"; the names stay distinct digits
      // only up to ten kinds.
      name += static_cast<char>('0' + k);
      ProjectileMover& mover = ProjectileTemplate(name, 20.0f);
      // The index travels with the projectile, which lets the fan tests tell which kind was fired
      // at which angle.
      mover.m_indx = k;
      mover.hit = hit_;
      BulletCreatorData entry;
      entry.bullet = &mover.gameObject();
      entries_.push_back(entry);
    }
    GameObject& bow = GameObject::Create("bow");
    emitter_ = &bow.AddComponent<IdleBulletCreatorConfig>();
    // The entries must be in place before the frame below runs, because the pools are registered
    // from them at that point.
    emitter_->bulletDatas = entries_;
    Frame(0.0f);  // the emitter's Start
  }

  // Locks every kind first, including kind 0, which a new game has open, so the list given is the
  // whole set. An empty list leaves nothing to fire.
  static void Unlock(std::initializer_list<int> kinds) {
    for (IdleArrowData& a : manager().m_arrowData) a.IsUnlock = false;
    for (int k : kinds) manager().GetArrowByIdx(k).IsUnlock = true;
  }

  // Projectiles alive in the scene, in creation order.
  static std::vector<ProjectileMover*> Projectiles() {
    std::vector<ProjectileMover*> out;
    engine::World::Current().VisitLoadedComponents(false, [&](engine::Component& c) {
      if (auto* p = dynamic_cast<ProjectileMover*>(&c)) out.push_back(p);
      // Returning true keeps the visit going; the volley tests need all projectiles, not just the
      // first.
      return true;
    });
    return out;
  }

  // The turn of a projectile about the aim's own x axis, in degrees.
  static float FanAngle(const ProjectileMover& p, Quaternion aim) {
    // Multiplying by the inverse of the aim takes the aim out and leaves only the turn added in
    // its own frame.
    const Quaternion extra = Quaternion::Inverse(aim) * p.transform().rotation();
    const Vector3 e = extra.eulerAngles();
    // The Euler angle is read as 0 to 360, so a turn of -10 degrees arrives as 350 and is folded
    // back: 350 - 360 = -10.
    return e.x > 180.0f ? e.x - 360.0f : e.x;
  }

  GameObject* hit_ = nullptr;
  std::vector<BulletCreatorData> entries_;
  IdleBulletCreatorConfig* emitter_ = nullptr;
};

// Pools keeps the order of the entries: the key at position k must lead to the pool whose template
// is the bullet of entry k.
TEST_F(EmitterTest, RegistersOnePoolPerEntryAtStart) {
  infra::ObjectPoolManager* pools = infra::ObjectPoolManager::Instance();
  ASSERT_NE(pools, nullptr);
  ASSERT_EQ(emitter_->Pools.size(), 7u);
  for (int k = 0; k < 7; ++k) {
    const infra::BaseObjectPool* pool = pools->FindPool(emitter_->Pools[k]);
    ASSERT_NE(pool, nullptr) << k;
    EXPECT_EQ(pool->Template(), entries_[k].bullet.get());
  }
}

TEST_F(EmitterTest, OneUnlockedKindFiresOneProjectileStraightAlongTheAim) {
  Unlock({0});
  const Quaternion aim = Quaternion::Euler(0, 30, 90);
  // One roll is scripted for the pick even though only one kind is open.
  Script({0});
  emitter_->CreateBulletByIdx(0, {1, 0, 2}, aim);
  const auto shots = Projectiles();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->m_indx, 0);
  EXPECT_TRUE(engine::ApproxEqual(shots[0]->transform().rotation(), aim));
  EXPECT_TRUE(shots[0]->transform().position() == Vector3(1, 0, 2));
}

// The angle follows the firing order, not the kind. With spacing 10 and three shots the first is
// turned by (3 - 1) / 2 * 10 = 10 degrees and each later one by 10 less, so kind 5, picked first,
// gets +10.
TEST_F(EmitterTest, ThreeKindsFanAtPlusTenZeroMinusTenInRandomOrder) {
  Unlock({0, 2, 5});
  manager().SetArrowRotate(10.0f);
  const Quaternion aim = Quaternion::identity();
  // Picks among the remaining positions: index 2 (kind 5), then 0 (kind 0), then 0 (kind 2).
  // Kind 5 rolls for its bonus diamond (50: none).
  Script({2, 50, 0, 0});
  emitter_->CreateBulletByIdx(0, {}, aim);
  const auto shots = Projectiles();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0]->m_indx, 5);
  EXPECT_EQ(shots[1]->m_indx, 0);
  EXPECT_EQ(shots[2]->m_indx, 2);
  EXPECT_NEAR(FanAngle(*shots[0], aim), 10.0f, 1e-3f);
  EXPECT_NEAR(FanAngle(*shots[1], aim), 0.0f, 1e-3f);
  EXPECT_NEAR(FanAngle(*shots[2], aim), -10.0f, 1e-3f);
}

// The spacing is left at the new game's 10 degrees, so the first angle is 1.5 * 10 = 15. Rolling 0
// each time takes the first kind still remaining, which fires the kinds in index order.
TEST_F(EmitterTest, FourKindsFanAtFifteenAndFive) {
  Unlock({0, 1, 2, 3});
  const Quaternion aim = Quaternion::Euler(0, 0, 90);
  Script({0, 0, 0, 0});
  emitter_->CreateBulletByIdx(0, {}, aim);
  const auto shots = Projectiles();
  ASSERT_EQ(shots.size(), 4u);
  const float expected[] = {15.0f, 5.0f, -5.0f, -15.0f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(shots[i]->m_indx, i);
    EXPECT_NEAR(FanAngle(*shots[i], aim), expected[i], 1e-3f) << i;
  }
  // The aim is rolled a quarter turn, so the fan spreads across the ground.
  for (const ProjectileMover* p : shots) EXPECT_NEAR(p->transform().forward().y, 0.0f, 1e-5f);
}

TEST_F(EmitterTest, SpacingZeroSendsEveryProjectileAlongTheSameLine) {
  Unlock({0, 1, 2});
  manager().SetArrowRotate(0.0f);
  Script({0, 0, 0});
  emitter_->CreateBulletByIdx(0, {}, Quaternion::identity());
  for (const ProjectileMover* p : Projectiles())
    EXPECT_TRUE(engine::ApproxEqual(p->transform().rotation(), Quaternion::identity()));
}

// The counter goes up by projectiles, not by volleys: three open kinds give 3, then 6. Six rolls
// are enough because kinds 0, 1 and 3 draw no bonus.
TEST_F(EmitterTest, EveryProjectileOfAVolleyCountsOneArrowFired) {
  IdleCjConfigData fired;
  fired.m_id = 1;
  fired.m_type = IdleCjType::发射箭矢;
  IdleCjManager::GetInstance().SetCatalogue({fired});
  Unlock({0, 1, 3});
  Script({0, 0, 0, 0, 0, 0});
  emitter_->CreateBulletByIdx(0, {}, Quaternion::identity());
  EXPECT_EQ(IdleCjManager::GetInstance().GetCjDataById(1)->m_curValue, 3);
  emitter_->CreateBulletByIdx(0, {}, Quaternion::identity());
  EXPECT_EQ(IdleCjManager::GetInstance().GetCjDataById(1)->m_curValue, 6);
  EXPECT_EQ(Projectiles().size(), 6u);
}

// One bonus roll: the kind fired, the number drawn, and the gold and diamonds expected in a wallet
// emptied beforehand.
struct BonusCase {
  int kind;
  int roll;
  double gold;
  std::int32_t diamonds;
};

// Rolls 98 and 99 win and 97 is the nearest miss, which makes two values in a hundred. Kind 4 pays
// 1000 gold and kind 5 pays one diamond.
TEST_F(EmitterTest, AlchemyAndDiamondArrowsRollTwoPercentBonuses) {
  const BonusCase cases[] = {{4, 98, 1000.0, 0}, {4, 99, 1000.0, 0}, {4, 97, 0.0, 0}, {5, 98, 0.0, 1}, {5, 97, 0.0, 0}};
  for (const auto& c : cases) {
    // Without this reset the winnings of earlier cases would add up and spoil the exact
    // comparison.
    game::testing::WalletState(wallet()).m_money = 0.0;
    game::testing::WalletState(wallet()).m_diamod = 0;
    Unlock({c.kind});
    Script({0, c.roll});
    emitter_->CreateBulletByIdx(0, {}, Quaternion::identity());
    EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, c.gold) << c.kind << " " << c.roll;
    EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, c.diamonds) << c.kind << " " << c.roll;
  }
}

// The roll of 99 wins, yet the wallet adds nothing while the network time has not been fetched and
// shows a message instead. The projectile is fired all the same.
TEST_F(EmitterTest, BonusGoldGoesThroughTheWalletsNetworkTimeGate) {
  Unlock({4});
  clock().m_isGetServer = false;
  Script({0, 99});
  emitter_->CreateBulletByIdx(0, {}, Quaternion::identity());
  EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, 0.0);
  EXPECT_EQ(LastText(), "暂未获取网络时间");
  EXPECT_EQ(Projectiles().size(), 1u);
}

// No rolls are scripted, because with no candidate there is nothing to pick. The empty call does
// not count as a volley either.
TEST_F(EmitterTest, NoUnlockedArrowFiresNothing) {
  Unlock({});
  emitter_->CreateBulletByIdx(0, {}, Quaternion::identity());
  EXPECT_TRUE(Projectiles().empty());
  EXPECT_EQ(emitter_->VolleyCount(), 0);
}

// Two shots add 200 degrees each, and the sum of 400 is kept as 40, within one full turn.
// TempRotation holds the aim itself without that angle.
TEST_F(EmitterTest, RotatingAngleStepsOnTheNamedEntry) {
  Unlock({0});
  emitter_->bulletDatas[0].AddRotation = 200.0f;
  Script({0, 0});
  emitter_->CreateBulletByIdx(0, {}, Quaternion::Euler(0, 45, 0));
  emitter_->CreateBulletByIdx(0, {}, Quaternion::Euler(0, 45, 0));
  EXPECT_FLOAT_EQ(emitter_->bulletDatas[0].TempSelfRotation, 40.0f);
  EXPECT_TRUE(engine::ApproxEqual(emitter_->bulletDatas[0].TempRotation, Quaternion::Euler(0, 45, 0)));
}

TEST_F(EmitterTest, PetShotFiresItsCountOnlyWhileAPetFights) {
  GameObject& petObj = GameObject::Create("pet");
  auto& pet = petObj.AddComponent<IdlePetBulletCreatorConfig>();
  BulletCreatorData entry = entries_[0];
  // The pet's fan takes its spacing from the entry: two shots 8 degrees apart lie at +4 and -4
  // around the aim.
  entry.Angle = 8.0f;
  pet.bulletDatas = {entry};
  Frame(0.0f);
  // Fired before the link has its hooks, so the same call that later gives two shots gives none
  // here.
  pet.CreateBulletByIdx(0, {}, Quaternion::identity());
  EXPECT_TRUE(Projectiles().empty());
  BattlePetLink& link = BattlePetLink::Get();
  int damageRolls = 0;
  link.battlePetDamage = [&] {
    ++damageRolls;
    return std::optional<std::int32_t>(10);
  };
  link.battlePetNum = [] { return 2; };
  pet.CreateBulletByIdx(0, {}, Quaternion::identity());
  const auto shots = Projectiles();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(damageRolls, 0);  // the shot draws no damage (and no crit roll); the hit does
  EXPECT_NEAR(FanAngle(*shots[0], Quaternion::identity()), 4.0f, 1e-3f);
  EXPECT_NEAR(FanAngle(*shots[1], Quaternion::identity()), -4.0f, 1e-3f);
}

}  // namespace
}  // namespace game::testing

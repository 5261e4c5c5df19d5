// The simpler field mode: its monsters, spawner, wave spawner, shooter level and emitter.
#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/bullet_creator_data.h"
#include "game/core/field/bullet_creator_config.h"
#include "game/core/field/gq_manager.h"
#include "game/core/field/hit_probe.h"
#include "game/core/field/monster.h"
#include "game/core/field/player_manager.h"
#include "game/core/field/player_shoot.h"
#include "game/core/field/spaw_manager.h"
#include "game/core/res_manager.h"

namespace game {
namespace {

using engine::GameObject;

// Each test gets its own world, built before the body runs. The expected totals of the player and
// resource singletons count from zero, so a test relies on finding them fresh.
class FieldModeTest : public ::testing::Test {
 protected:
  // Steps while the summed time is below `s`, so a span that is not a multiple of `dt` is
  // overshot: 0.12 s at 0.05 runs three steps, 0.15 s in all. The tests therefore probe a little
  // before and after a deadline, never exactly on it.
  void Seconds(float s, float dt = 0.05f) {
    for (float t = 0.0f; t < s; t += dt) world_.Tick(dt);
  }
  // The tag decides whether a monster survives a change of wave kind: "change" monsters are
  // cleared, the default "Untagged" ones are kept. The 10 hit points, 3 money and 25 experience
  // are what the kill test's totals are built on.
  GameObject& MonsterTemplate(const char* tag = "Untagged") {
    GameObject& t = GameObject::CreateTemplate("orc");
    t.SetTag(tag);
    auto& m = t.AddComponent<Monster>();
    m.m_maxHP = 10.0f;
    m.m_money = 3;
    m.m_exp = 25;
    return t;
  }
  engine::World world_;
};

// The expected targets grow by 20 per level: 20 at level 0, 40 at level 1, 60 at level 2. A level
// needs strictly more than the target, and reaching it takes that target off the stored
// experience.
TEST(PlayerManager, LevelsAtMostOncePerGainAndCarriesTheExcess) {
  engine::World world;
  PlayerManager& p = PlayerManager::GetInstance();
  EXPECT_FLOAT_EQ(p.GetTarExp(), 20.0f);
  p.AddExp(20.0f);  // not more than the target: no level
  EXPECT_FLOAT_EQ(p.m_lev, 0.0f);
  p.AddExp(70.0f);  // 90 > 20: one level, 70 carried
  EXPECT_FLOAT_EQ(p.m_lev, 1.0f);
  EXPECT_FLOAT_EQ(p.m_curExp, 70.0f);
  EXPECT_EQ(p.GetLevStr(), "1(70/40)");
  p.m_atk = 2.5f;
  EXPECT_FLOAT_EQ(p.GetAtkStr(), 12.5f);
  // The stored 70 was already above the new target of 40, but a level is only granted during a
  // gain. This small one triggers it: 70.5 - 40 = 30.5 is carried into level 2.
  p.AddExp(0.5f);
  EXPECT_EQ(p.GetLevStr(), "2(30.5/60)");
}

// The two checks bracket the two-second interval: nothing after about 1.9 s, exactly one monster
// after about 2.1 s. The monster must stand where `m_createPos` stands, not at the spawner's own
// position.
TEST_F(FieldModeTest, SpawnerMakesAMonsterEveryTwoSecondsAtItsPoint) {
  GameObject& go = GameObject::Create("spawner");
  auto& spawner = go.AddComponent<SpawManager>();
  GameObject& at = GameObject::Create("at");
  at.transform().SetPosition({3, 0, 4});
  spawner.m_createPos = &at;
  spawner.m_spawn = {MonsterTemplate()};
  Seconds(1.9f);
  EXPECT_EQ(spawner.GetMasterNum(), 0);
  Seconds(0.2f);
  ASSERT_EQ(spawner.GetMasterNum(), 1);
  EXPECT_TRUE(spawner.m_master[0]->transform().position() == engine::Vector3(3, 0, 4));
  EXPECT_TRUE(spawner.IsEnemy());
  EXPECT_TRUE(spawner.GetTargetByRange(100.0f).empty());
}

// One monster is killed per resource type, and `m_money` is the amount paid for both types, so
// each purse ends at 3.
TEST_F(FieldModeTest, KillPaysMoneyOrWoodAndExperienceOnce) {
  SpawManager& spawner = GameObject::Create("spawner").AddComponent<SpawManager>();
  GameObject& tpl = MonsterTemplate();
  for (ResType type : {ResType::Money, ResType::Wood}) {
    GameObject& go = GameObject::Instantiate(tpl);
    Monster& m = *go.GetComponent<Monster>();
    m.m_resType = type;
    spawner.AddMaster(go);
    m.ReceiveHp(4.0f);
    EXPECT_FLOAT_EQ(m.GetHpRate(), 0.6f);
    m.ReceiveHp(6.0f);
    // This hit lands on a monster that is already dead. If it paid again, the purses would hold 6
    // and the experience would be too high.
    m.ReceiveHp(6.0f);
    EXPECT_TRUE(m.IsDead());
    EXPECT_EQ(spawner.GetMasterNum(), 0);
  }
  EXPECT_EQ(ResManager::GetInstance().GetMoney(), 3);
  EXPECT_EQ(ResManager::GetInstance().GetWood(), 3);
  // The first kill's 25 passes the target of 20 and carries 5; the second makes it 30, which is
  // below the next target of 40.
  EXPECT_FLOAT_EQ(PlayerManager::GetInstance().m_lev, 1.0f);  // 50 experience: one level, 30 over
  EXPECT_FLOAT_EQ(PlayerManager::GetInstance().m_curExp, 30.0f);
}

// The wave spawner is never handed the other spawner, yet its monsters must show up in that
// spawner's count. The two wave kinds differ in their template's tag, which is what the clearing
// on a switch goes by.
TEST_F(FieldModeTest, WaveSpawnerFeedsTheSpawnerAndSwitchingClearsChangeMonsters) {
  SpawManager& spawner = GameObject::Create("spawner").AddComponent<SpawManager>();
  GQManager& waves = GameObject::Create("waves").AddComponent<GQManager>();
  waves.m_templates = {GqConfig{"a", &MonsterTemplate("change"), 0}, GqConfig{"b", &MonsterTemplate(), 0}};
  Seconds(1.5f);
  EXPECT_EQ(spawner.GetMasterNum(), 0);  // stopped until a wave kind is chosen
  waves.ChangeIdx(0);
  Seconds(2.1f);
  const int changed = spawner.GetMasterNum();
  EXPECT_GE(changed, 1);
  waves.ChangeIdx(1);
  // No frame runs between the switch and this check, so the tagged monsters must leave the count
  // within `ChangeIdx` itself.
  EXPECT_EQ(spawner.GetMasterNum(), 0);
  Seconds(1.1f);
  ASSERT_EQ(spawner.GetMasterNum(), 1);
  waves.ChangeIdx(1);
  EXPECT_EQ(spawner.GetMasterNum(), 1);  // untagged monsters stay
}

// Probe and sphere both sit at the origin, so they overlap from the start. The probe is given no
// collider here; it has to add its own box by the end of the first frame. Later frames yield the
// stay reports, and moving the sphere 10 away ends the overlap.
TEST_F(FieldModeTest, HitProbeAddsABoxTriggerAndLogsEveryReport) {
  engine::LogCapture log;
  GameObject& probe = GameObject::Create("probe");
  probe.AddComponent<HitProbe>();
  GameObject& other = GameObject::Create("rock");
  other.AddComponent<engine::SphereCollider>().radius = 0.5f;
  world_.Tick(0.02f);
  auto* box = probe.GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger);
  world_.Tick(0.02f);
  world_.Tick(0.02f);
  other.transform().SetPosition({10, 0, 0});
  world_.Tick(0.02f);
  EXPECT_TRUE(log.Contains("enter:rock"));
  EXPECT_TRUE(log.Contains("stay:rock"));
  EXPECT_TRUE(log.Contains("exit:rock"));
}

// Three shots 10 apart give the fan 10, 0, -10, which goes into the X angle of each projectile.
// The -10 and 35 on Y and Z are the same for all three, and they appear although the base rotation
// passed in is the identity.
TEST_F(FieldModeTest, FieldShotTiltsEachProjectileAndFansByTheEntryAngle) {
  GameObject& shooter = GameObject::Create("shooter");
  auto& creator = shooter.AddComponent<BulletCreatorConfig>();
  BulletCreatorData entry;
  entry.bullet = &GameObject::CreateTemplate("ball");
  entry.Count = 3;
  entry.Angle = 10.0f;
  creator.bulletDatas = {entry};
  // A zero-length frame lets the components start before the creator is called directly.
  world_.Tick(0.0f);
  creator.CreateBulletByIdx(0, {0, 1, 0}, engine::Quaternion::identity());
  std::vector<GameObject*> balls;
  // Instances are recognised by a name that begins with the template's name. The template itself
  // must not be among the scene's roots, or the count would be four.
  for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name().rfind("ball", 0) == 0) balls.push_back(root);
  ASSERT_EQ(balls.size(), 3u);
  const float fans[] = {10.0f, 0.0f, -10.0f};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(
        engine::ApproxEqual(balls[i]->transform().rotation(), engine::Quaternion::Euler(fans[i], -10.0f, 35.0f)));
}

// The frames add up to just over the entry's one-second cool-down, so the first call can fire. The
// second call follows with no time in between and must be refused.
TEST_F(FieldModeTest, PeriodicShotWaitsForEachEntrysCoolDown) {
  GameObject& shooter = GameObject::Create("shooter");
  auto& creator = shooter.AddComponent<BulletCreatorConfig>();
  BulletCreatorData entry;
  entry.bullet = &GameObject::CreateTemplate("ball");
  entry.CdTime = 1.0f;
  entry.AddRotation = 90.0f;
  creator.bulletDatas = {entry};
  world_.Tick(0.0f);
  Seconds(1.05f, 0.05f);
  creator.Shoot();
  EXPECT_EQ(creator.ProjectileCount(), 1);
  creator.Shoot();
  EXPECT_EQ(creator.ProjectileCount(), 1);
  // A refused shot must not turn the entry either: two steps would have given 180.
  EXPECT_FLOAT_EQ(creator.bulletDatas[0].TempSelfRotation, 90.0f);
}

// Both animation events are sent, yet a single projectile is expected in total. Two effects keep
// the random pick to one value, so the result does not depend on the random source.
TEST_F(FieldModeTest, ShooterAnimationFiresTheFirstEntries) {
  GameObject& shooter = GameObject::Create("shooter");
  auto& creator = shooter.AddComponent<BulletCreatorConfig>();
  BulletCreatorData entry;
  entry.bullet = &GameObject::CreateTemplate("ball");
  creator.bulletDatas = {entry, entry};
  auto& shoot = shooter.AddComponent<PlayerShoot>();
  shoot.m_bulletCreator = &creator;
  shoot.m_effects.resize(2);  // Range(0, 1): always entry 0
  world_.Tick(0.0f);
  shoot.OnAnimationEvent("ActivateEffect1");
  shoot.OnAnimationEvent("ActivateEffect2");
  EXPECT_EQ(creator.ProjectileCount(), 1);
}

}  // namespace
}  // namespace game

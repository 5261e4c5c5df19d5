/*
 * The tests fire projectiles through a simulated scene and watch where they fly, what they hit and
 * when they disappear. A template is configured first, a copy is made from it or taken from a
 * pool, and Seconds or Frame then advances the physics. On contact the projectile shows its hit
 * effect, passes its damage to a monster and leaves the scene; without contact a five-second
 * lifetime removes it. Since projectiles and effects may be destroyed or pooled, they are followed
 * through Ref handles, active flags and counts of named root objects.
 */
#include "game/core/projectile_mover.h"

#include "engine/physics/rigidbody.h"
#include "infra/scene_object_pool.h"
#include "field_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Builds projectiles whose effect template is created on first use and shared by the later ones of
// the same test.
class ProjectileMoverTest : public FieldTest {
 protected:
  GameObject& Projectile(const std::string& name, Vector3 at, Quaternion rot, float speed, bool withHit = true) {
    ProjectileMover& mover = ProjectileTemplate(name, speed);
    GameObject& t = mover.gameObject();
    if (withHit) {
      if (hit_ == nullptr) hit_ = &GameObject::CreateTemplate("hit");
      // Set on the template before it is copied, so the copy already has its effect when it
      // starts.
      mover.hit = hit_;
    }
    return GameObject::Instantiate(t, at, rot);
  }
  // Shown root objects whose names start with `prefix` (a pooled copy waits inactive).
  static std::size_t CountNamed(const std::string& prefix) {
    std::size_t n = 0;
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test.
    for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->activeSelf() && root->name().rfind(prefix, 0) == 0) ++n;
    return n;
  }
  GameObject* hit_ = nullptr;
};

TEST_F(ProjectileMoverTest, FliesAlongItsForwardEachPhysicsStep) {
  GameObject& p = Projectile("arrow", {}, Quaternion::Euler(0, 90, 0), 10.0f);
  Seconds(1.0f, 0.02f);
  // A turn of 90 degrees about y points forward along +x. At 10 units a second that gives 10 after
  // one second, and the tolerance covers one physics step of 0.2.
  EXPECT_NEAR(p.transform().position().x, 10.0f, 0.25f);
  EXPECT_NEAR(p.transform().position().z, 0.0f, 1e-3f);
}

TEST_F(ProjectileMoverTest, ExpiresFiveSecondsAfterItWasMade) {
  const engine::Ref<GameObject> p(Projectile("arrow", {}, Quaternion::identity(), 10.0f));
  Seconds(4.9f, 0.05f);
  EXPECT_TRUE(p.alive());
  Seconds(0.2f, 0.05f);
  EXPECT_FALSE(p.alive());
}

TEST_F(ProjectileMoverTest, ProjectilesPassThroughEachOther) {
  const engine::Ref<GameObject> a(Projectile("arrow_a", {-1, 0, 0}, Quaternion::Euler(0, 90, 0), 10.0f));
  const engine::Ref<GameObject> b(Projectile("arrow_b", {1, 0, 0}, Quaternion::Euler(0, -90, 0), 10.0f));
  Seconds(0.3f, 0.02f);  // they cross at x = 0 after 0.1 s
  ASSERT_TRUE(a.alive());
  ASSERT_TRUE(b.alive());
  // After 0.3 seconds each has flown 3 units, from -1 to about 2 and from 1 to about -2. Had they
  // collided they would have stopped near the middle.
  EXPECT_GT(a->transform().position().x, 0.5f);
  EXPECT_LT(b->transform().position().x, -0.5f);
  EXPECT_FALSE(a->GetComponent<ProjectileMover>()->HasHit());
}

TEST_F(ProjectileMoverTest, HitsAMonsterOnceShowsTheEffectAndIsRemoved) {
  PrepareArrow0();
  AllowUnscripted();
  BattlePetLink::Get().battlePetDamage = [] { return std::optional<std::int32_t>(30); };
  IdleMonster& m = LiveMonster(100.0f);
  m.transform().SetPosition({5, 0, 0});
  // Rotate is switched off so that it does not act on the monster while the projectile is on its
  // way.
  m.GetComponent<infra::Rotate>()->SetEnabled(false);
  const engine::Ref<GameObject> p(Projectile("petbullet0", {}, Quaternion::Euler(0, 90, 0), 20.0f));
  Seconds(0.5f, 0.02f);
  EXPECT_FALSE(p.alive());
  // A second hit by the same projectile would have left 40.
  EXPECT_FLOAT_EQ(m.GetCurHp(), 70.0f);  // the pet's 30: the name marks a pet shot
  EXPECT_EQ(CountNamed("hit"), 1u);
  Seconds(0.6f, 0.02f);
  EXPECT_EQ(CountNamed("hit"), 0u);
}

// The effect template also decides whether damage is passed on: without one the projectile still
// stops and is removed, but the monster keeps its 100.
TEST_F(ProjectileMoverTest, WithoutAHitEffectItStopsButDealsNoDamage) {
  PrepareArrow0();
  AllowUnscripted();
  IdleMonster& m = LiveMonster(100.0f);
  m.transform().SetPosition({3, 0, 0});
  m.GetComponent<infra::Rotate>()->SetEnabled(false);
  const engine::Ref<GameObject> p(Projectile("arrow", {}, Quaternion::Euler(0, 90, 0), 20.0f, /*withHit=*/false));
  Seconds(0.5f, 0.02f);
  EXPECT_FALSE(p.alive());
  EXPECT_FLOAT_EQ(m.GetCurHp(), 100.0f);
}

struct HitEffectCase {
  bool useFirePoint;
  Vector3 rotationOffset;
  float hitOffset;
  Quaternion expected;  // the hit effect's orientation
};

TEST_F(ProjectileMoverTest, HitEffectFacesByFirePointOffsetOrAwayAndDetachedChildrenStay) {
  // The projectile flies along +x into a plain obstacle whose centre lies ahead of it.
  const Quaternion flight = Quaternion::Euler(0, 90, 0);
  // The first case turns the flight direction half round, the second takes the offset as a world
  // rotation, and the last two face back along -x, away from the obstacle. The zero offsets must
  // come before the 0.5, which is compared with the position they record.
  const HitEffectCase cases[] = {
      {true, {}, 0.0f, flight * Quaternion::Euler(0, 180, 0)},
      {false, {10, 20, 30}, 0.0f, Quaternion::Euler(10, 20, 30)},
      {false, {}, 0.0f, Quaternion::LookRotation({-1, 0, 0})},
      {false, {}, 0.5f, Quaternion::LookRotation({-1, 0, 0})},
  };
  float awayX = 0.0f;
  for (const auto& c : cases) {
    GameObject& rock = GameObject::Create("rock");
    rock.transform().SetPosition({3, 0, 0});
    rock.AddComponent<engine::SphereCollider>().radius = 1.0f;
    GameObject& p = Projectile("arrow", {}, flight, 10.0f);
    auto* mover = p.GetComponent<ProjectileMover>();
    // These are set on the copy before its first frame, so the template stays the same for the
    // next case.
    mover->UseFirePointRotation = c.useFirePoint;
    mover->rotationOffset = c.rotationOffset;
    mover->hitOffset = c.hitOffset;
    GameObject& trail = GameObject::Create("trail", &p.transform());
    mover->Detached = {engine::Ref<GameObject>(trail)};
    const engine::Ref<GameObject> trailRef(trail);
    GameObject* effect = nullptr;
    // The loop stops in the frame where the effect appears, because the effect is short-lived. The
    // rock's surface is about 2 units away, or 0.2 seconds of flight, so 100 steps are ample.
    for (int step = 0; step < 100 && effect == nullptr; ++step) {
      Frame(0.02f);
      for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->activeSelf() && root->name().rfind("hit", 0) == 0) effect = root;
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(engine::ApproxEqual(effect->transform().rotation(), c.expected))
        << c.useFirePoint << " " << c.hitOffset;
    const float x = effect->transform().position().x;
    if (c.hitOffset == 0.0f) awayX = x;
    else EXPECT_NEAR(x, awayX - c.hitOffset, 1e-4f);  // pushed back out along the normal
    Frame(0.02f);
    EXPECT_TRUE(trailRef.alive());
    EXPECT_EQ(trailRef->transform().parent(), nullptr);
    // The rock and the trail are removed and the effect is left to expire, or the next case would
    // find the old effect at once.
    engine::Object::Destroy(&rock);
    engine::Object::Destroy(trailRef.get());
    Seconds(0.6f, 0.02f);  // the effect goes
  }
}

// A projectile from its pool goes back after a hit or after its five seconds, and comes back as
// a new copy of the template would be: flying, able to hit again, its lifetime started anew.
TEST_F(ProjectileMoverTest, APooledProjectileComesBackAsMadeAfterAHitAndAfterItsLifetime) {
  ProjectileMover& tpl = ProjectileTemplate("arrow", 10.0f);
  tpl.hit = &GameObject::CreateTemplate("hit");
  infra::SceneObjectPool* pool = infra::SceneObjectPool::For(tpl.gameObject(), 10);
  ASSERT_NE(pool, nullptr);
  GameObject& rock = GameObject::Create("rock");
  rock.transform().SetPosition({3, 0, 0});
  rock.AddComponent<engine::SphereCollider>().radius = 1.0f;
  const Quaternion flight = Quaternion::Euler(0, 90, 0);
  GameObject* p = pool->Get({}, flight, 0.0f);
  // The second pass fires the copy that has already hit once, which shows that it can hit again.
  for (int shot = 0; shot < 2; ++shot) {
    Seconds(0.5f, 0.02f);
    EXPECT_FALSE(p->activeSelf()) << "shot " << shot << " hit the rock and went back";
    EXPECT_EQ(pool->QueueCount(), 1u);
    EXPECT_EQ(CountNamed("hit"), 1u);
    Seconds(0.6f, 0.02f);  // the effect goes back to its own pool
    GameObject* again = pool->Get({}, flight, 0.0f);
    // The pool hands back the same object, so the checks below are about state that was reset and
    // not about a fresh copy.
    EXPECT_EQ(again, p);
    const auto* mover = p->GetComponent<ProjectileMover>();
    EXPECT_FALSE(mover->HasHit());
    EXPECT_FLOAT_EQ(mover->speed, 10.0f);
    EXPECT_FALSE(p->GetComponent<engine::Rigidbody>()->isKinematic);
  }
  // With the rock gone the last shot flies freely, and only its lifetime can end it.
  engine::Object::Destroy(&rock);
  Seconds(4.9f, 0.05f);
  EXPECT_TRUE(p->activeSelf());
  EXPECT_NEAR(p->transform().position().x, 10.0f * 4.85f, 1.0f);
  // The object had already been in use for 2 * (0.5 + 0.6) = 2.2 seconds. A lifetime that had not
  // restarted would have ended this flight after 2.8 seconds.
  Seconds(0.2f, 0.05f);
  EXPECT_FALSE(p->activeSelf());  // five seconds after it came back
  EXPECT_EQ(pool->QueueCount(), 1u);
}

}  // namespace
}  // namespace game::testing

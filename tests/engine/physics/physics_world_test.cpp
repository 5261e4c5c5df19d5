/*
 * Drives small scenes through World::Tick and checks which trigger events reach which side, and
 * when. Many tests start from MakePair, an arrow and a monster that begin apart, each with a
 * Contacts that records what it is told; they then move the arrow or switch it off and tick again.
 * A changed position is noticed at the next physics step, so an expected event needs a tick after
 * the change. Others build their own objects to destroy them inside a callback, and read the
 * collider and pair counts to see what is left.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Keeps enters and exits by name, so their order can be compared, but only counts stays, which
// come on each step of a lasting contact.
struct Contacts : Behaviour<Contacts> {
  std::vector<std::string> log;
  int stays = 0;
  void OnTriggerEnter(Collider& other) override { log.push_back("enter:" + other.gameObject().name()); }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& other) override { log.push_back("exit:" + other.gameObject().name()); }
};

struct Pair {
  GameObject* arrow;
  GameObject* monster;
  Contacts* arrowLog;
  Contacts* monsterLog;
};

// The arrow is a sphere of radius 0.5 at the origin, the monster a box of default size centred at
// x = 5, so nothing touches until the arrow moves.
Pair MakePair(bool arrowTrigger, bool monsterTrigger) {
  GameObject& arrow = GameObject::Create("arrow");
  auto& s = arrow.AddComponent<SphereCollider>();
  s.isTrigger = arrowTrigger;
  s.radius = 0.5f;
  auto& al = arrow.AddComponent<Contacts>();
  GameObject& monster = GameObject::Create("monster");
  monster.transform().SetPosition({5, 0, 0});
  auto& b = monster.AddComponent<BoxCollider>();
  b.isTrigger = monsterTrigger;
  auto& ml = monster.AddComponent<Contacts>();
  return {&arrow, &monster, &al, &ml};
}

TEST(PhysicsWorld, TriggerEnterOnceToBothSidesAndAgainOnlyAfterSeparating) {
  World world;
  Pair p = MakePair(true, false);
  world.Tick(0.02f);
  EXPECT_TRUE(p.arrowLog->log.empty());
  p.arrow->transform().SetPosition({4.8f, 0, 0});
  // The first of the five steps gives the enter, the other four give a stay each.
  for (int i = 0; i < 5; ++i) world.Tick(0.02f);
  EXPECT_EQ(p.arrowLog->log, (std::vector<std::string>{"enter:monster"}));
  EXPECT_EQ(p.monsterLog->log, (std::vector<std::string>{"enter:arrow"}));
  EXPECT_EQ(p.arrowLog->stays, 4);
  p.arrow->transform().SetPosition({0, 0, 0});
  // This tick while apart is what ends the contact; without it the next step would find the pair
  // still overlapping and report a stay.
  world.Tick(0.02f);
  p.arrow->transform().SetPosition({5, 0, 0});
  world.Tick(0.02f);
  EXPECT_EQ(p.arrowLog->log, (std::vector<std::string>{"enter:monster", "exit:monster", "enter:monster"}));
  EXPECT_EQ(p.monsterLog->log, (std::vector<std::string>{"enter:arrow", "exit:arrow", "enter:arrow"}));
}

TEST(PhysicsWorld, ReportsOnlyOnPhysicsSteps) {
  World world;
  Pair p = MakePair(true, true);
  p.arrow->transform().SetPosition({5, 0, 0});
  // Two frames of 0.01 add up to the one step of 0.02 that reports the contact.
  world.Tick(0.01f);  // no step yet
  EXPECT_TRUE(p.arrowLog->log.empty());
  world.Tick(0.01f);
  EXPECT_EQ(p.arrowLog->log.size(), 1u);
}

TEST(PhysicsWorld, TwoSolidCollidersReportNothing) {
  World world;
  Pair p = MakePair(false, false);
  p.arrow->transform().SetPosition({5, 0, 0});
  world.Tick(0.02f);
  EXPECT_TRUE(p.arrowLog->log.empty());
  EXPECT_TRUE(p.monsterLog->log.empty());
}

TEST(PhysicsWorld, DisabledColliderLeavesSilentlyAndEntersAgainWhenBack) {
  World world;
  Pair p = MakePair(true, false);
  p.arrow->transform().SetPosition({5, 0, 0});
  world.Tick(0.02f);
  p.arrow->SetActive(false);  // a pooled arrow going back to its pool
  world.Tick(0.02f);
  p.arrow->SetActive(true);
  world.Tick(0.02f);
  // No exit appears between the two enters, although a step ran while the arrow was off.
  EXPECT_EQ(p.monsterLog->log, (std::vector<std::string>{"enter:arrow", "enter:arrow"}));
}

TEST(PhysicsWorld, DestroyingOnEnterIsSafeAndFreesThePair) {
  World world;
  struct Projectile : Behaviour<Projectile> {
    int hits = 0;
    void OnTriggerEnter(Collider&) override {
      ++hits;
      Destroy(gameObject());
    }
  };
  GameObject& monster = GameObject::Create("monster");
  monster.AddComponent<SphereCollider>().isTrigger = true;
  std::vector<Ref<GameObject>> arrows;
  for (int i = 0; i < 3; ++i) {
    GameObject& a = GameObject::Create("arrow");
    a.AddComponent<SphereCollider>();
    a.AddComponent<Projectile>();
    arrows.emplace_back(a);
  }
  world.Tick(0.02f);
  // Each arrow destroyed itself in its callback, so its Ref tests false after the tick and only
  // the monster's collider remains registered.
  for (auto& a : arrows) EXPECT_FALSE(a);
  EXPECT_EQ(world.Service<PhysicsWorld>().colliderCount(), 1u);
  EXPECT_EQ(world.Service<PhysicsWorld>().overlappingPairs(), 0u);
}

TEST(PhysicsWorld, AColliderFreedByAnEarlierEventGetsNoLaterEventOfTheStep) {
  World world;
  struct Smasher : Behaviour<Smasher> {
    void OnTriggerEnter(Collider& other) override {
      if (other.gameObject().name() == "victim") DestroyImmediate(other.gameObject());
    }
  };
  // Registration order: smasher, victim, witness; the pair smasher-victim goes out first, so
  // the victim is gone before its pair with the witness would.
  GameObject& smasher = GameObject::Create("smasher");
  smasher.AddComponent<SphereCollider>().isTrigger = true;
  smasher.AddComponent<Smasher>();
  GameObject& victim = GameObject::Create("victim");
  victim.AddComponent<SphereCollider>().isTrigger = true;
  victim.AddComponent<Contacts>();
  GameObject& witness = GameObject::Create("witness");
  witness.AddComponent<SphereCollider>().isTrigger = true;
  auto& seen = witness.AddComponent<Contacts>();
  world.Tick(0.02f);
  EXPECT_EQ(seen.log, (std::vector<std::string>{"enter:smasher"}));
  world.Tick(0.02f);
  EXPECT_EQ(seen.stays, 1);
  EXPECT_EQ(world.Service<PhysicsWorld>().overlappingPairs(), 1u);
}

TEST(PhysicsWorld, RigidbodyMovesByItsVelocityEachStepIntoATrigger) {
  World world;
  Pair p = MakePair(true, false);
  auto& body = p.arrow->AddComponent<Rigidbody>();
  body.velocity = {10, 0, 0};
  int frames = 0;
  // The cap of 100 frames ends the loop if no contact comes.
  while (p.arrowLog->log.empty() && frames < 100) {
    world.Tick(0.02f);
    ++frames;
  }
  // Box face at x = 4.5, sphere radius 0.5: contact once x >= 4, after 20 steps of 0.2.
  EXPECT_EQ(frames, 20);
  EXPECT_TRUE(ApproxEqual(p.arrow->transform().position(), {4, 0, 0}, 1e-3f));
  body.isKinematic = true;
  world.Tick(0.02f);
  EXPECT_TRUE(ApproxEqual(p.arrow->transform().position(), {4, 0, 0}, 1e-3f));
}

TEST(PhysicsWorld, CollidersOnTheSameObjectIgnoreEachOther) {
  World world;
  GameObject& go = GameObject::Create("go");
  // A trigger and a solid in the same place would report an enter if they sat on two objects.
  go.AddComponent<SphereCollider>().isTrigger = true;
  go.AddComponent<BoxCollider>();
  auto& log = go.AddComponent<Contacts>();
  world.Tick(0.02f);
  EXPECT_TRUE(log.log.empty());
}

TEST(PhysicsWorld, OverlapSphereListsTouchedColliders) {
  World world;
  Pair p = MakePair(true, false);
  auto& phys = world.Service<PhysicsWorld>();
  EXPECT_EQ(phys.OverlapSphere({5, 0, 0}, 0.1f).size(), 1u);
  // This sphere spans x = 0.5 to 4.5 and just touches both the arrow and the box face, so touching
  // counts here too, and the solid monster is listed like the trigger.
  EXPECT_EQ(phys.OverlapSphere({2.5f, 0, 0}, 2.0f).size(), 2u);
  EXPECT_TRUE(phys.OverlapSphere({0, 10, 0}, 1.0f).empty());
  (void)p;
}

}  // namespace
}  // namespace engine

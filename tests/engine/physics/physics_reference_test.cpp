// The physics step against an all-pairs reference: random scenes (moving and still colliders,
// moving parents, objects switched off and on, trigger flags and sizes changed, objects that
// handle no trigger) must give exactly the events, in exactly the order, that testing every
// pair of the registration order gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Where the behaviours below write their events. RunScene points it at its own log and clears it
// at the end; the callbacks dereference it unchecked, so it must be set whenever a step can
// deliver events.
std::vector<std::string>* g_log = nullptr;

struct Logger : Behaviour<Logger> {
  void Note(const char* kind, Collider& other) const {
    g_log->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
  }
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
};
// Only the enter of a contact (as a projectile).
struct EnterLogger : Behaviour<EnterLogger> {
  void OnTriggerEnter(Collider& other) override {
    g_log->push_back(gameObject().name() + " enter " + other.gameObject().name());
  }
};
struct Quiet : Behaviour<Quiet> {
  void Update() override {}
};
// Overrides nothing itself, so the assertion on it below shows that callbacks inherited from
// Logger count as overridden too.
struct InheritsLogger : Behaviour<InheritsLogger, Logger> {};

static_assert(detail::kOverriddenCallbacks<Logger> == kTriggerCallbacks);
static_assert(detail::kOverriddenCallbacks<InheritsLogger> == kTriggerCallbacks);
static_assert(detail::kOverriddenCallbacks<EnterLogger> == kTriggerEnterCallback);
static_assert(detail::kOverriddenCallbacks<Quiet> == kUpdateCallback);
static_assert(detail::kOverriddenCallbacks<SphereCollider> == 0);

// The world shape from the local fields, walking the parents afresh (no caches).
WorldShape FreshShape(const Collider& c) {
  const Transform& t = c.transform();
  Quaternion rot = t.localRotation();
  Vector3 scale = t.localScale();
  for (const Transform* p = t.parent(); p; p = p->parent()) {
    // Walking upwards, each parent's rotation goes on the left, so the root's is applied last.
    rot = p->localRotation() * rot;
    scale = Vector3::Scale(p->localScale(), scale);
  }
  // A negative scale mirrors the shape, so the absolute values keep radius and extents from
  // turning negative.
  const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  WorldShape w;
  w.center = t.TransformPoint(c.center);
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    w.radius = sphere->radius * std::max({s.x, s.y, s.z});
  } else if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    const Vector3 e = Vector3::Scale(box->size, s) * 0.5f;
    w.isBox = true;
    w.axis[0] = rot * Vector3::right();
    w.axis[1] = rot * Vector3::up();
    w.axis[2] = rot * Vector3::forward();
    w.halfExtents[0] = e.x;
    w.halfExtents[1] = e.y;
    w.halfExtents[2] = e.z;
    // Half the diagonal, the sphere that encloses the box: half extents of 1, 1, 1 give about
    // 1.73.
    w.radius = e.magnitude();
  }
  return w;
}

// Tests every pair each step, as the rules in collider.h read.
class Reference {
 public:
  void Added(Collider& c) { order_.push_back(&c); }
  // Drops the collider's pairs along with it, so its leaving yields no exit, and a contact after
  // it returns counts as a new enter.
  void Removed(Collider& c) {
    std::erase(order_, &c);
    std::erase_if(pairs_, [&](const auto& p) { return p.first == c.instanceId() || p.second == c.instanceId(); });
  }
  std::vector<std::string> Step() {
    struct Event {
      Collider *a, *b;
      const char* kind;
    };
    std::vector<Event> events;
    std::set<std::pair<std::int64_t, std::int64_t>> now;
    for (std::size_t i = 0; i < order_.size(); ++i) {
      for (std::size_t j = i + 1; j < order_.size(); ++j) {
        Collider* a = order_[i];
        Collider* b = order_[j];
        if (!a->isTrigger && !b->isTrigger) continue;
        if (&a->gameObject() == &b->gameObject()) continue;
        if (!Overlaps(FreshShape(*a), FreshShape(*b))) continue;
        // Keys put the lower id first whatever the registration order; the set then sorts by id,
        // which fixes the order of the exits below.
        const std::pair<std::int64_t, std::int64_t> key = std::minmax(a->instanceId(), b->instanceId());
        now.insert(key);
        events.push_back({a, b, pairs_.count(key) ? "stay" : "enter"});
      }
    }
    // Pairs of the last step that no longer overlap, or whose colliders are now both solid. They
    // come out by ascending ids with the lower id first, not in registration order. Removed has
    // already erased the pairs of absent colliders, so both lookups succeed.
    for (const auto& key : pairs_) {
      if (now.count(key)) continue;
      Collider* lo = nullptr;
      Collider* hi = nullptr;
      for (Collider* c : order_) {
        if (c->instanceId() == key.first) lo = c;
        if (c->instanceId() == key.second) hi = c;
      }
      events.push_back({lo, hi, "exit"});
    }
    pairs_ = now;
    std::vector<std::string> log;
    for (const Event& e : events) {
      for (auto [self, other] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}}) {
        const bool enterOnly = self->GetComponent<EnterLogger>() != nullptr;
        if (self->GetComponent<Logger>() || (enterOnly && std::string(e.kind) == "enter"))
          log.push_back(self->gameObject().name() + " " + e.kind + " " + other->gameObject().name());
      }
    }
    return log;
  }

 private:
  std::vector<Collider*> order_;
  std::set<std::pair<std::int64_t, std::int64_t>> pairs_;
};

// One entry per collider, not per object: a second collider on an object gets its own entry with
// moves and switches off, so the object is moved and switched at most once per step.
struct Body {
  GameObject* go;
  Collider* collider;
  bool moves;
  bool switches;
};

// Applies the same random changes to the world and to the reference, then compares the two logs
// after each step. Every draw comes from one generator, so a failing seed can be run again.
void RunScene(std::uint32_t seed) {
  World world;
  std::vector<std::string> log;
  g_log = &log;
  Reference reference;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const auto spot = [&] { return Vector3{unit(rng) * 12.0f - 6.0f, 0.0f, unit(rng) * 12.0f - 6.0f}; };

  std::vector<Body> bodies;
  const auto add = [&](GameObject& go, bool box, bool trigger, bool moves, bool switches) {
    Collider* c = nullptr;
    if (box) {
      auto& b = go.AddComponent<BoxCollider>();
      b.size = {0.5f + unit(rng) * 3.0f, 2.0f, 0.3f + unit(rng)};
      c = &b;
    } else {
      auto& s = go.AddComponent<SphereCollider>();
      s.radius = 0.2f + unit(rng);
      c = &s;
    }
    c->isTrigger = trigger;
    // Added follows AddComponent at once, so order_ matches the order in which the colliders were
    // added to the world.
    reference.Added(*c);
    bodies.push_back({&go, c, moves, switches});
  };
  // A ring of still walls that handle nothing, like the arena's.
  for (int i = 0; i < 12; ++i) {
    GameObject& wall = GameObject::Create("wall" + std::to_string(i));
    // Twelve steps of 0.5236 radians, about 30 degrees each, close the circle.
    const float a = float(i) * 0.5236f;
    wall.transform().SetPosition({std::cos(a) * 5.0f, 0.0f, std::sin(a) * 5.0f});
    wall.transform().SetRotation(Quaternion::Euler({0.0f, float(i) * 30.0f, 0.0f}));
    wall.AddComponent<Quiet>();
    add(wall, true, true, false, false);
  }
  for (int i = 0; i < 16; ++i) {
    GameObject& go = GameObject::Create("thing" + std::to_string(i));
    go.transform().SetPosition(spot());
    if (i % 4 == 2) go.AddComponent<EnterLogger>();
    else if (i % 4 != 3) go.AddComponent<Logger>();
    // Switched things have i = 1, 5, 9, 13 and second colliders sit on 0, 6, 12, so switching an
    // object affects one collider and one call to Added or Removed is enough.
    add(go, i % 3 == 0, i % 5 != 4, i % 2 == 0, i % 4 == 1);
    if (i % 6 == 0) add(go, false, true, false, false);  // a second collider on the object
  }
  GameObject& parent = GameObject::Create("parent");
  parent.AddComponent<Logger>();
  add(parent, false, true, false, false);
  for (int i = 0; i < 3; ++i) {
    GameObject& child = GameObject::Create("child" + std::to_string(i), &parent.transform());
    // The local positions stay as set here; only the parent's changes below move the children,
    // which tests that a world shape follows its ancestors.
    child.transform().SetLocalPosition({float(i) * 1.5f - 1.5f, 0.0f, 1.0f});
    child.AddComponent<Logger>();
    add(child, i == 1, true, false, false);
  }

  for (int step = 0; step < 300; ++step) {
    for (Body& b : bodies) {
      if (b.moves && unit(rng) < 0.7f) {
        Vector3 p = b.go->transform().position() + Vector3{unit(rng) - 0.5f, 0.0f, unit(rng) - 0.5f};
        if (p.magnitude() > 7.0f) p = spot();
        b.go->transform().SetPosition(p);
      }
      if (b.switches && unit(rng) < 0.1f) {
        const bool on = !b.go->activeSelf();
        b.go->SetActive(on);
        // A collider that comes back joins the end of the order, behind those that stayed.
        if (on) reference.Added(*b.collider);
        else reference.Removed(*b.collider);
      }
      if (unit(rng) < 0.01f) b.collider->isTrigger = !b.collider->isTrigger;
      if (auto* s = dynamic_cast<SphereCollider*>(b.collider); s && unit(rng) < 0.01f) s->radius = 0.2f + unit(rng);
      if (unit(rng) < 0.01f) b.collider->center = {unit(rng) - 0.5f, 0.0f, 0.0f};
    }
    if (step % 7 == 0) parent.transform().SetPosition(spot());
    if (step % 11 == 0) parent.transform().Rotate({0.0f, 40.0f, 0.0f});
    if (step % 13 == 0) parent.transform().SetLocalScale(Vector3::one() * (0.5f + unit(rng)));

    log.clear();
    // The world steps first, the reference after it; both see the same state because the
    // behaviours here only write to the log.
    world.Tick(0.02f);
    ASSERT_EQ(log, reference.Step()) << "seed " << seed << ", step " << step;
  }
  g_log = nullptr;
}

TEST(PhysicsWorld, EventsMatchTestingEveryPairInRegistrationOrder) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) RunScene(seed);
}

// Neighbours 0.9 apart overlap and walls 1.8 apart do not, giving three pairs of the six possible.
// The first step may test just those three; the second tests none, since nothing moved, yet must
// keep the pairs.
TEST(PhysicsWorld, PairsOfStillCollidersAreNotTestedAgain) {
  World world;
  for (int i = 0; i < 4; ++i) {
    GameObject& wall = GameObject::Create("wall");
    wall.transform().SetPosition({float(i) * 0.9f, 0.0f, 0.0f});
    wall.AddComponent<SphereCollider>().isTrigger = true;
  }
  auto& physics = world.Service<PhysicsWorld>();
  world.Tick(0.02f);
  EXPECT_EQ(physics.overlappingPairs(), 3u);
  EXPECT_EQ(physics.pairTestsLastStep(), 3u);
  world.Tick(0.02f);
  EXPECT_EQ(physics.overlappingPairs(), 3u);
  EXPECT_EQ(physics.pairTestsLastStep(), 0u);
}

}  // namespace
}  // namespace engine

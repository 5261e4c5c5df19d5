#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void PhysicsWorld::Add(Collider& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
  c.physicsIndex_ = colliders_.size();
  c.settled_ = false;
  colliders_.push_back(&c);
  sweep_.push_back({0.0f, 0.0f, 0.0f, 0.0f, &c});
}

void PhysicsWorld::Remove(Collider& c) {
  auto it = std::find(colliders_.begin(), colliders_.end(), &c);
  if (it == colliders_.end()) return;
  for (auto rest = colliders_.erase(it); rest != colliders_.end(); ++rest) --(*rest)->physicsIndex_;
  c.settled_ = false;
  std::erase_if(sweep_, [&c](const Proxy& p) { return p.collider == &c; });
  const std::int64_t id = c.instanceId();
  std::erase_if(pairs_, [id](const Pair& p) { return p.lo == id || p.hi == id; });
}

void PhysicsWorld::Add(Rigidbody& b) {
  if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
}

void PhysicsWorld::Remove(Rigidbody& b) { std::erase(bodies_, &b); }

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius) const {
  WorldShape probe;
  probe.center = center;
  probe.radius = radius;
  std::vector<Collider*> out;
  for (Collider* c : colliders_)
    if (Overlaps(probe, c->worldShape())) out.push_back(c);
  return out;
}

void PhysicsWorld::MoveBodies() {
  const float dt = Time::fixedDeltaTime();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    if (b->isKinematic) continue;
    if (b->useGravity) b->velocity += gravity * dt;
    if (b->velocity != Vector3::zero()) b->transform().Translate(b->velocity * dt);
  }
}

void PhysicsWorld::RefreshProxies() {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (Proxy& p : sweep_) {
    Collider& c = *p.collider;
    const bool changed = c.RefreshShape();
    c.movedThisStep_ = changed || !c.settled_ || c.isTrigger != c.wasTrigger_;
    c.wasTrigger_ = c.isTrigger;
    const WorldShape& s = c.cache_.shape;
    // Widened a little so that rounding never sweeps out a pair the exact test would accept.
    const float margin = 1e-5f * (std::fabs(s.center.x) + std::fabs(s.center.z) + s.radius) + 1e-6f;
    const float reach = s.radius + margin;
    p.minX = s.center.x - reach;
    p.maxX = s.center.x + reach;
    p.minZ = s.center.z - reach;
    p.maxZ = s.center.z + reach;
    if (!std::isfinite(p.minX + p.maxX + p.minZ + p.maxZ)) {
      p = {-kInf, kInf, -kInf, kInf, p.collider};  // tested against everything; the exact test decides
    }
  }
  // Insertion sort: the order barely changes between steps.
  for (std::size_t i = 1; i < sweep_.size(); ++i) {
    const Proxy p = sweep_[i];
    std::size_t j = i;
    for (; j > 0 && p.minX < sweep_[j - 1].minX; --j) sweep_[j] = sweep_[j - 1];
    sweep_[j] = p;
  }
}

bool PhysicsWorld::WasOverlapping(std::int64_t lo, std::int64_t hi) const {
  const Pair probe{lo, hi, nullptr, nullptr, 0};
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), probe,
                             [](const Pair& x, const Pair& y) { return x.key() < y.key(); });
  return it != pairs_.end() && it->key() == probe.key();
}

void PhysicsWorld::SweepPairs() {
  found_.clear();
  pairTests_ = 0;
  swept_ = 0;
  for (std::size_t i = 0; i < sweep_.size(); ++i) {
    const Proxy& pa = sweep_[i];
    Collider& a = *pa.collider;
    for (std::size_t k = i + 1; k < sweep_.size() && sweep_[k].minX <= pa.maxX; ++k) {
      const Proxy& pb = sweep_[k];
      if (pb.minZ > pa.maxZ || pa.minZ > pb.maxZ) continue;
      Collider& b = *pb.collider;
      ++swept_;
      if (!a.isTrigger && !b.isTrigger) continue;
      if (&a.gameObject() == &b.gameObject()) continue;
      bool overlap;
      if (!a.movedThisStep_ && !b.movedThisStep_) {
        // Neither moved since the last step: that step's answer still holds.
        overlap = WasOverlapping(std::min(a.instanceId(), b.instanceId()), std::max(a.instanceId(), b.instanceId()));
      } else {
        ++pairTests_;
        overlap = Overlaps(a.cache_.shape, b.cache_.shape);
      }
      if (overlap) {
        const auto i = static_cast<std::uint64_t>(std::min(a.physicsIndex_, b.physicsIndex_));
        const auto j = static_cast<std::uint64_t>(std::max(a.physicsIndex_, b.physicsIndex_));
        found_.push_back((i << 32) | j);
      }
    }
  }
  for (Collider* c : colliders_) c->settled_ = true;
}

void PhysicsWorld::BuildEvents() {
  std::sort(found_.begin(), found_.end());
  events_.clear();
  next_.clear();
  for (const std::uint64_t f : found_) {
    Collider* a = colliders_[f >> 32];
    Collider* b = colliders_[f & 0xFFFFFFFFu];
    const bool aFirst = a->instanceId() < b->instanceId();
    next_.push_back({std::min(a->instanceId(), b->instanceId()), std::max(a->instanceId(), b->instanceId()),
                     aFirst ? a : b, aFirst ? b : a, events_.size()});
    events_.push_back({Ref<Collider>(a), Ref<Collider>(b), Contact::Enter});
  }
  // Merge with the last step's list: a pair in both stays; one only in the old list exits.
  const auto byIds = [](const Pair& x, const Pair& y) { return x.key() < y.key(); };
  std::sort(next_.begin(), next_.end(), byIds);
  auto now = next_.begin();
  for (const Pair& old : pairs_) {
    while (now != next_.end() && byIds(*now, old)) ++now;
    if (now != next_.end() && now->key() == old.key()) {
      events_[now->event].kind = Contact::Stay;
      continue;
    }
    events_.push_back({Ref<Collider>(old.first), Ref<Collider>(old.second), Contact::Exit});
  }
  pairs_.swap(next_);
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, Contact kind) {
  GameObject& go = self.gameObject();
  const std::uint8_t bit = kind == Contact::Enter  ? kTriggerEnterCallback
                           : kind == Contact::Stay ? kTriggerStayCallback
                                                   : kTriggerExitCallback;
  if (!go.hasTriggerHandlers(bit)) return;  // the others' callbacks do nothing
  Ref<Collider> otherRef(other);
  Ref<GameObject> goRef(go);
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    if (!goRef || !otherRef) return;
    Component* c = go.GetComponentAt(i);
    if (!c || !(c->overriddenCallbacks() & bit) || !c->isActiveAndEnabled()) continue;
    switch (kind) {
      case Contact::Enter: c->OnTriggerEnter(other); break;
      case Contact::Stay: c->OnTriggerStay(other); break;
      case Contact::Exit: c->OnTriggerExit(other); break;
    }
  }
}

void PhysicsWorld::FixedStep() {
  MoveBodies();
  RefreshProxies();
  SweepPairs();
  BuildEvents();
  for (std::size_t i = 0; i < events_.size(); ++i) {
    Event& e = events_[i];
    if (e.a && e.b) Deliver(*e.a, *e.b, e.kind);
    if (e.a && e.b) Deliver(*e.b, *e.a, e.kind);
  }
}

}  // namespace engine

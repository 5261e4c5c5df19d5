#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

constexpr std::uint64_t kLowHalf = 0xFFFFFFFFu;  // a pair key's second index

// Half the shape's extent along a world axis: a sphere's radius, or a box's projection on the
// axis (a long wall's interval is its own, not its bounding sphere's).
float HalfWidth(const WorldShape& s, float Vector3::*axis) {
  if (!s.isBox) return s.radius;
  return std::fabs(s.axis[0].*axis) * s.halfExtents[0] + std::fabs(s.axis[1].*axis) * s.halfExtents[1] +
         std::fabs(s.axis[2].*axis) * s.halfExtents[2];
}

}  // namespace

PhysicsWorld* PhysicsWorld::delivering_ = nullptr;

bool PhysicsWorld::Registered(const Collider& c) const {
  return c.physicsIndex_ < colliders_.size() && colliders_[c.physicsIndex_] == &c;
}

void PhysicsWorld::Add(Collider& c) {
  if (Registered(c)) return;
  c.physicsIndex_ = colliders_.size();
  colliders_.push_back(&c);
  proxies_.push_back({0.0f, 0.0f, 0.0f, 0.0f, &c, &c.gameObject(), c.isTrigger, true, false});
  order_.push_back({0.0f, static_cast<std::uint32_t>(c.physicsIndex_)});
}

void PhysicsWorld::Remove(Collider& c) {
  if (!Registered(c)) return;
  // Everything after it moves down by one place, which keeps every list in its order.
  const std::size_t index = c.physicsIndex_;
  const auto at = static_cast<std::ptrdiff_t>(index);
  for (auto rest = colliders_.erase(colliders_.begin() + at); rest != colliders_.end(); ++rest)
    --(*rest)->physicsIndex_;
  proxies_.erase(proxies_.begin() + at);
  // One pass each: drop its entries and renumber the rest.
  const auto r = static_cast<std::uint32_t>(index);
  auto sweepOut = order_.begin();
  for (SweepEntry e : order_) {
    if (e.index == r) continue;
    e.index -= e.index > r ? 1u : 0u;
    *sweepOut++ = e;
  }
  order_.erase(sweepOut, order_.end());
  auto pairOut = pairs_.begin();
  for (const PairKey k : pairs_) {
    std::uint64_t i = k >> 32, j = k & kLowHalf;
    if (i == r || j == r) continue;
    i -= i > r ? 1u : 0u;
    j -= j > r ? 1u : 0u;
    *pairOut++ = (i << 32) | j;
  }
  pairs_.erase(pairOut, pairs_.end());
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
  for (Proxy& p : proxies_) {
    Collider& c = *p.collider;
    const bool changed = c.RefreshShape();
    const bool settled = p.settled;
    p.moved = changed || !settled || c.isTrigger != p.trigger;
    p.trigger = c.isTrigger;
    p.settled = true;
    if (!changed && settled) continue;  // same shape as in the last step: same interval
    const WorldShape& s = c.cache_.shape;
    // Widened a little so that rounding never sweeps out a pair the exact test would accept.
    const float margin = 1e-5f * (std::fabs(s.center.x) + std::fabs(s.center.z) + s.radius) + 1e-6f;
    const float reachX = HalfWidth(s, &Vector3::x) + margin;
    const float reachZ = HalfWidth(s, &Vector3::z) + margin;
    p.minX = s.center.x - reachX;
    p.maxX = s.center.x + reachX;
    p.minZ = s.center.z - reachZ;
    p.maxZ = s.center.z + reachZ;
    if (!std::isfinite(p.minX + p.maxX + p.minZ + p.maxZ)) {
      // Tested against everything; the exact test decides.
      p.minX = p.minZ = -kInf;
      p.maxX = p.maxZ = kInf;
    }
  }
  for (SweepEntry& e : order_) e.minX = proxies_[e.index].minX;
  // Insertion sort: the order barely changes between steps.
  for (std::size_t i = 1; i < order_.size(); ++i) {
    const SweepEntry e = order_[i];
    std::size_t j = i;
    for (; j > 0 && e.minX < order_[j - 1].minX; --j) order_[j] = order_[j - 1];
    order_[j] = e;
  }
}

void PhysicsWorld::SweepPairs() {
  tested_.clear();
  // Locals throughout: a store to a member inside the loop would make the compiler read every
  // bound again on each pass.
  const SweepEntry* order = order_.data();
  const std::size_t n = order_.size();
  const Proxy* proxies = proxies_.data();
  std::size_t swept = 0;
  std::size_t tests = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t ai = order[i].index;
    const Proxy& a = proxies[ai];
    const float maxX = a.maxX, minZ = a.minZ, maxZ = a.maxZ;
    for (std::size_t k = i + 1; k < n && order[k].minX <= maxX; ++k) {
      const std::uint32_t bi = order[k].index;
      const Proxy& b = proxies[bi];
      if (b.minZ > maxZ || minZ > b.maxZ) continue;
      ++swept;
      if (!a.trigger && !b.trigger) continue;
      if (a.owner == b.owner) continue;
      if (!a.moved && !b.moved) continue;  // carried over by BuildEvents
      ++tests;
      if (Overlaps(a.collider->cache_.shape, b.collider->cache_.shape))
        tested_.push_back(ai < bi ? (PairKey{ai} << 32) | bi : (PairKey{bi} << 32) | ai);
    }
  }
  swept_ = swept;
  pairTests_ = tests;
}

void PhysicsWorld::BuildEvents() {
  // One merge in registration order of the last step's pairs with the pairs the exact test found
  // now. An old pair of two unmoved colliders still overlaps and stays; any other old pair stays
  // when it was found again and exits otherwise; a found pair not in the old list enters.
  std::sort(tested_.begin(), tested_.end());
  events_.clear();
  exits_.clear();
  found_.clear();
  const auto overlapping = [this](PairKey k, Contact kind) {
    found_.push_back(k);
    events_.push_back({colliders_[k >> 32], colliders_[k & kLowHalf], kind});
  };
  auto tested = tested_.begin();
  const auto testedEnd = tested_.end();
  for (const PairKey old : pairs_) {
    for (; tested != testedEnd && *tested < old; ++tested) overlapping(*tested, Contact::Enter);
    if (!proxies_[old >> 32].moved && !proxies_[old & kLowHalf].moved) {
      overlapping(old, Contact::Stay);
    } else if (tested != testedEnd && *tested == old) {
      overlapping(old, Contact::Stay);
      ++tested;
    } else {
      Collider* a = colliders_[old >> 32];
      Collider* b = colliders_[old & kLowHalf];
      if (b->instanceId() < a->instanceId()) std::swap(a, b);
      exits_.push_back({a->instanceId(), b->instanceId(), a, b});
    }
  }
  for (; tested != testedEnd; ++tested) overlapping(*tested, Contact::Enter);
  std::sort(exits_.begin(), exits_.end(),
            [](const Exit& x, const Exit& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
  for (const Exit& e : exits_) events_.push_back({e.first, e.second, Contact::Exit});
  pairs_.swap(found_);
}

std::uint8_t PhysicsWorld::CallbackBit(Contact kind) {
  return kind == Contact::Enter  ? kTriggerEnterCallback
         : kind == Contact::Stay ? kTriggerStayCallback
                                 : kTriggerExitCallback;
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, Contact kind) {
  GameObject& go = self.gameObject();
  const std::uint8_t bit = CallbackBit(kind);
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

void PhysicsWorld::DeliverEvents() {
  if (events_.empty()) return;
  outerDelivering_ = delivering_;
  delivering_ = this;
  struct Leave {
    PhysicsWorld& self;
    ~Leave() {
      delivering_ = self.outerDelivering_;
      self.events_.clear();
    }
  } leave{*this};
  // Most contacts (walls touching walls) reach objects without a handler for them: those are
  // passed over here, without a call.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Contact kind = events_[i].kind;
    const auto k = static_cast<std::size_t>(kind);
    if (events_[i].a && events_[i].b && events_[i].a->gameObject().hasTriggerHandlersOfKind(k))
      Deliver(*events_[i].a, *events_[i].b, kind);
    if (events_[i].a && events_[i].b && events_[i].b->gameObject().hasTriggerHandlersOfKind(k))
      Deliver(*events_[i].b, *events_[i].a, kind);
  }
}

void PhysicsWorld::Forget(const Collider& c) {
  for (PhysicsWorld* w = delivering_; w; w = w->outerDelivering_)
    for (Event& e : w->events_) {
      if (e.a == &c) e.a = nullptr;
      if (e.b == &c) e.b = nullptr;
    }
}

void PhysicsWorld::FixedStep() {
  MoveBodies();
  RefreshProxies();
  SweepPairs();
  BuildEvents();
  DeliverEvents();
}

}  // namespace engine

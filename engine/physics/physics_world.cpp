#include "engine/physics/physics_world.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void PhysicsWorld::Add(Collider& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
  std::erase(colliders_, &c);
  const std::int64_t id = c.instanceId();
  std::erase_if(pairs_, [id](const Pair& p) { return p.first == id || p.second == id; });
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
    if (Overlaps(probe, MakeWorldShape(*c))) out.push_back(c);
  return out;
}

namespace {
enum class Contact { Enter, Stay, Exit };

void Deliver(Collider& self, Collider& other, Contact kind) {
  GameObject& go = self.gameObject();
  Ref<Collider> otherRef(other);
  Ref<GameObject> goRef(go);
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    if (!goRef || !otherRef) return;
    Component* c = go.GetComponentAt(i);
    if (!c || !c->isActiveAndEnabled()) continue;
    switch (kind) {
      case Contact::Enter: c->OnTriggerEnter(other); break;
      case Contact::Stay: c->OnTriggerStay(other); break;
      case Contact::Exit: c->OnTriggerExit(other); break;
    }
  }
}
}  // namespace

void PhysicsWorld::FixedStep() {
  const float dt = Time::fixedDeltaTime();
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody* b = bodies_[i];
    if (b->isKinematic) continue;
    if (b->useGravity) b->velocity += gravity * dt;
    if (b->velocity != Vector3::zero()) b->transform().Translate(b->velocity * dt);
  }

  std::set<Pair> now;
  struct Event {
    Ref<Collider> a, b;
    Contact kind;
  };
  std::vector<Event> events;
  std::unordered_map<std::int64_t, Collider*> byId;
  byId.reserve(colliders_.size());
  for (Collider* c : colliders_) byId.emplace(c->instanceId(), c);

  std::vector<WorldShape> shapes;
  shapes.reserve(colliders_.size());
  for (Collider* c : colliders_) shapes.push_back(MakeWorldShape(*c));
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider* a = colliders_[i];
    for (std::size_t j = i + 1; j < colliders_.size(); ++j) {
      Collider* b = colliders_[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      if (&a->gameObject() == &b->gameObject()) continue;
      if (!Overlaps(shapes[i], shapes[j])) continue;
      Pair key = std::minmax(a->instanceId(), b->instanceId());
      now.insert(key);
      events.push_back({Ref<Collider>(a), Ref<Collider>(b), pairs_.count(key) ? Contact::Stay : Contact::Enter});
    }
  }
  for (const Pair& p : pairs_) {
    if (now.count(p)) continue;
    auto ia = byId.find(p.first);
    auto ib = byId.find(p.second);
    if (ia != byId.end() && ib != byId.end())
      events.push_back({Ref<Collider>(ia->second), Ref<Collider>(ib->second), Contact::Exit});
  }
  pairs_ = std::move(now);

  for (Event& e : events) {
    if (e.a && e.b) Deliver(*e.a, *e.b, e.kind);
    if (e.a && e.b) Deliver(*e.b, *e.a, e.kind);
  }
}

}  // namespace engine

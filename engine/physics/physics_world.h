#pragma once
// The world's physics service: after each FixedUpdate round it moves rigid bodies, finds the
// overlapping pairs of enabled colliders and reports trigger enter/stay/exit (rules in
// collider.h). Created on demand by the first collider or body; reach it with
// World::Service<PhysicsWorld>(). Main thread only.
//
// A step: shapes are refreshed (only those whose placement changed are recomputed); a sweep
// along x over bounding intervals proposes pairs whose z intervals also meet; each proposed pair
// with a side that moved since the last step gets the exact test, and a pair of two unmoved
// colliders keeps its last answer (it is carried over from the last step's list). The
// overlapping pairs, as registration-index pairs in registration order, are merged with the
// last step's list (kept in the same order: a removal shifts the indices after it, which keeps
// the order) to find enters, stays and exits. Events go out in the order of the pair test over
// the registration order (enters and stays), then exits by instance ids, each only to objects
// with a handler for it. The buffers are kept between steps, so a steady field allocates
// nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& /*world*/) {}

  Vector3 gravity{0.0f, -9.81f, 0.0f};

  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);

  [[nodiscard]] std::size_t colliderCount() const { return colliders_.size(); }
  [[nodiscard]] std::size_t overlappingPairs() const { return pairs_.size(); }
  // Pairs given the exact overlap test in the last step (the rest were settled or swept out).
  [[nodiscard]] std::size_t pairTestsLastStep() const { return pairTests_; }
  // Pairs the sweep proposed in the last step.
  [[nodiscard]] std::size_t sweptPairsLastStep() const { return swept_; }
  // Enabled colliders overlapping a world-space sphere, in registration order.
  [[nodiscard]] std::vector<Collider*> OverlapSphere(Vector3 center, float radius) const;

  void FixedStep() override;

 private:
  friend class Collider;
  // The values are the kinds of GameObject::hasTriggerHandlersOfKind.
  enum class Contact : std::uint8_t { Enter = 0, Stay = 1, Exit = 2 };
  // Registration indices i < j of an overlapping pair as (i << 32) | j: sorting the keys sorts
  // the pairs in registration order.
  using PairKey = std::uint64_t;
  // A registered collider as the step sees it (one per collider, in registration order): its
  // bounding intervals on x (the sweep axis) and on z, and what the sweep reads of it, so that
  // the sweep stays within this array.
  struct Proxy {
    float minX, maxX, minZ, maxZ;
    Collider* collider;
    const GameObject* owner;
    bool trigger;
    bool moved;    // moved (or newly registered, or its trigger flag changed) since the last step
    bool settled;  // seen by an earlier step
  };
  // A proxy's place in the sweep order.
  struct SweepEntry {
    float minX;
    std::uint32_t index;  // into proxies_
  };
  // The step's events point at colliders directly; a collider freed while they go out clears
  // itself from them (Forget), so a later event of it is skipped.
  struct Event {
    Collider* a;
    Collider* b;
    Contact kind;
  };
  struct Exit {
    std::int64_t lo, hi;  // instance ids, smaller first: exits go out in this order
    Collider* first;      // the collider with id lo
    Collider* second;
  };

  // A registered collider's physicsIndex_ is its place in colliders_.
  [[nodiscard]] bool Registered(const Collider& c) const;
  void MoveBodies();
  void RefreshProxies();
  void SweepPairs();
  // The step's overlapping pairs (found_, then pairs_) and its events.
  void BuildEvents();
  void DeliverEvents();
  [[nodiscard]] static std::uint8_t CallbackBit(Contact kind);
  // Calls the handlers of `kind` on self's object (which has some).
  static void Deliver(Collider& self, Collider& other, Contact kind);
  // Called by a collider's destructor: clears it from the events going out now.
  static void Forget(const Collider& c);

  std::vector<Collider*> colliders_;  // registration order
  std::vector<Rigidbody*> bodies_;
  std::vector<PairKey> pairs_;  // overlapping after the last step, sorted
  // Scratch kept between steps.
  std::vector<Proxy> proxies_;     // by registration index, as colliders_
  std::vector<SweepEntry> order_;  // sorted by minX
  std::vector<PairKey> tested_;    // found overlapping by the exact test in this step
  std::vector<PairKey> found_;     // overlapping in this step, sorted
  std::vector<Exit> exits_;        // pairs of the last step that separated
  std::vector<Event> events_;      // filled and emptied within a step
  // The worlds delivering events now, innermost first (a callback may step another world).
  static PhysicsWorld* delivering_;
  PhysicsWorld* outerDelivering_ = nullptr;
  std::size_t pairTests_ = 0;
  std::size_t swept_ = 0;
};

}  // namespace engine

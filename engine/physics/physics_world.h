#pragma once
// The world's physics service: after each FixedUpdate round it moves rigid bodies, finds the
// overlapping pairs of enabled colliders and reports trigger enter/stay/exit (rules in
// collider.h). Created on demand by the first collider or body; reach it with
// World::Service<PhysicsWorld>(). Main thread only.
//
// A step: shapes are refreshed (only those whose placement changed are recomputed); a sweep
// along x over bounding intervals proposes pairs whose z intervals also meet; a pair of two colliders that were both
// unmoved since the last step keeps its last answer instead of being tested again; the
// overlapping pairs go into a list sorted by instance ids, which is merged with the last
// step's list to find enters, stays and exits. Events go out in the order of the pair test
// over the registration order (enters and stays), then exits by instance ids. The buffers are
// kept between steps, so a steady field allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class Collider;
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
  enum class Contact : std::uint8_t { Enter, Stay, Exit };
  struct Pair {
    std::int64_t lo, hi;  // instance ids, smaller first
    Collider* first;      // the collider with id lo
    Collider* second;
    std::size_t event;  // while building: its event in events_
    [[nodiscard]] unsigned __int128 key() const {
      return (static_cast<unsigned __int128>(static_cast<std::uint64_t>(lo)) << 64) | static_cast<std::uint64_t>(hi);
    }
  };
  // A collider's bounding interval on x (the sweep axis) and on z.
  struct Proxy {
    float minX, maxX, minZ, maxZ;
    Collider* collider;
  };
  struct Event {
    Ref<Collider> a, b;
    Contact kind;
  };

  void MoveBodies();
  void RefreshProxies();
  void SweepPairs();
  void BuildEvents();
  [[nodiscard]] bool WasOverlapping(std::int64_t lo, std::int64_t hi) const;
  static void Deliver(Collider& self, Collider& other, Contact kind);

  std::vector<Collider*> colliders_;  // registration order
  std::vector<Rigidbody*> bodies_;
  std::vector<Pair> pairs_;  // overlapping after the last step, sorted by (lo, hi)
  // Scratch kept between steps.
  std::vector<Proxy> sweep_;          // sorted by minX
  std::vector<std::uint64_t> found_;  // registration indices i < j as (i << 32) | j
  std::vector<Pair> next_;
  std::vector<Event> events_;
  std::size_t pairTests_ = 0;
  std::size_t swept_ = 0;
};

}  // namespace engine

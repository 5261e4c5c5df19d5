#pragma once
// The world's physics service: after each FixedUpdate round it moves rigid bodies, tests every
// pair of enabled colliders (O(n²), fine for a few hundred) and reports trigger enter/stay/exit
// (rules in collider.h). Created on demand by the first collider or body; reach it with
// World::Service<PhysicsWorld>(). Main thread only.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/math.h"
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
  // Enabled colliders overlapping a world-space sphere, in registration order.
  [[nodiscard]] std::vector<Collider*> OverlapSphere(Vector3 center, float radius) const;

  void FixedStep() override;

 private:
  using Pair = std::pair<std::int64_t, std::int64_t>;  // instance ids, smaller first
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::set<Pair> pairs_;
};

}  // namespace engine

#pragma once
// Trigger volumes: sphere and box colliders in world space (with the object's scale), tested for
// overlap after every physics step by the world's PhysicsWorld. Main thread only.
//
// Rule: a pair of colliders on different objects reports when at least one of them isTrigger;
// no rigid body is needed. OnTriggerEnter goes once when a pair starts to overlap (to the
// components of both objects, each told the other collider), OnTriggerStay every later step
// while it overlaps, OnTriggerExit when it separates. A collider that is disabled, deactivated
// or destroyed leaves its pairs silently (no Exit), so it enters again when it comes back.
// Touching (distance equal to the sum of the radii) counts as overlapping.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Offset from the object's origin, in its local space.
  Vector3 center{};

  // Attached Rigidbody on this object, or null.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // Centre in world space.
  [[nodiscard]] Vector3 worldCenter() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}
};

class SphereCollider final : public Behaviour<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
  // Radius times the largest absolute component of the object's world scale.
  [[nodiscard]] float worldRadius() const;
};

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
 public:
  Vector3 size = Vector3::one();
  // Half of size times the object's world scale (absolute values).
  [[nodiscard]] Vector3 worldHalfExtents() const;
  [[nodiscard]] Quaternion worldRotation() const;
};

// A collider's volume in world space at one moment.
struct WorldShape {
  bool isBox = false;
  Vector3 center{};
  float radius = 0.0f;       // sphere radius, or the box's bounding-sphere radius
  Vector3 axis[3]{};         // box axes
  float halfExtents[3]{};    // box half sizes along them
};
[[nodiscard]] WorldShape MakeWorldShape(const Collider& c);
[[nodiscard]] bool Overlaps(const WorldShape& a, const WorldShape& b);

// Whether two colliders' volumes overlap now (either shape pair).
[[nodiscard]] bool Overlaps(const Collider& a, const Collider& b);

}  // namespace engine

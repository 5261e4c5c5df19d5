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

#include <bit>
#include <cstddef>
#include <cstdint>

namespace engine {

class Rigidbody;
class PhysicsWorld;

// A collider's volume in world space at one moment.
struct WorldShape {
  bool isBox = false;
  Vector3 center{};
  float radius = 0.0f;     // sphere radius, or the box's bounding-sphere radius
  Vector3 axis[3]{};       // box axes
  float halfExtents[3]{};  // box half sizes along them
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Offset from the object's origin, in its local space.
  Vector3 center{};

  ~Collider() override;

  // Attached Rigidbody on this object, or null.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // Centre in world space.
  [[nodiscard]] Vector3 worldCenter() const;

  void OnEnable() override;
  void OnDisable() override;

  // The volume now; recomputed only when the placement or the collider's fields changed.
  [[nodiscard]] const WorldShape& worldShape() const;

 protected:
  Collider() = default;
  Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}
  [[nodiscard]] virtual WorldShape ComputeShape() const = 0;
  // The centre for the shape: worldCenter(), up to the signs of zeros.
  [[nodiscard]] Vector3 ShapeCenter() const;
  // The shape's own size fields as three numbers (part of the cache key).
  [[nodiscard]] virtual Vector3 SizeKey() const = 0;

 private:
  friend class PhysicsWorld;
  struct ShapeCache {
    WorldShape shape;
    std::uint64_t placementVersion = 0;
    Vector3 center{};
    Vector3 size{};
    bool valid = false;
  };
  // Refreshes the cached shape; true when it changed (or was made for the first time). The
  // check is inline: the physics step asks every collider on every step.
  bool RefreshShape() const {
    const std::uint64_t version = transform().placementVersion();
    const Vector3 size = SizeKey();
    if (cache_.valid && cache_.placementVersion == version && SameBits(cache_.center, center) &&
        SameBits(cache_.size, size))
      return false;
    RecomputeShape(version, size);
    return true;
  }
  void RecomputeShape(std::uint64_t placementVersion, Vector3 size) const;
  // Bitwise equality, so that -0 against 0 (or a NaN) also counts as a change.
  static bool SameBits(Vector3 a, Vector3 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
  }
  mutable ShapeCache cache_;
  std::size_t physicsIndex_ = 0;  // place in the physics world's registration order
};

class SphereCollider final : public Behaviour<SphereCollider, Collider> {
 public:
  float radius = 0.5f;
  // Radius times the largest absolute component of the object's world scale.
  [[nodiscard]] float worldRadius() const;

 protected:
  [[nodiscard]] WorldShape ComputeShape() const override;
  [[nodiscard]] Vector3 SizeKey() const override { return {radius, 0.0f, 0.0f}; }
};

class BoxCollider final : public Behaviour<BoxCollider, Collider> {
 public:
  Vector3 size = Vector3::one();
  // Half of size times the object's world scale (absolute values).
  [[nodiscard]] Vector3 worldHalfExtents() const;
  [[nodiscard]] Quaternion worldRotation() const;

 protected:
  [[nodiscard]] WorldShape ComputeShape() const override;
  [[nodiscard]] Vector3 SizeKey() const override { return size; }
};

[[nodiscard]] bool Overlaps(const WorldShape& a, const WorldShape& b);

// Whether two colliders' volumes overlap now (either shape pair).
[[nodiscard]] bool Overlaps(const Collider& a, const Collider& b);

}  // namespace engine

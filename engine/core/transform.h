#pragma once
// Placement of a scene object in its parent's space, its world placement, and the hierarchy.
// Each GameObject holds exactly one Transform (gameObject().transform()). Main thread only.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }

  // --- Local placement (relative to the parent; world for a root) ---
  [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Invalidate();
  }
  [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Invalidate();
  }
  [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  [[nodiscard]] Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Invalidate();
  }

  // --- World placement (through every parent; cached until this or a parent changes) ---
  [[nodiscard]] Vector3 position() const {
    Refresh();
    return worldPosition_;
  }
  void SetPosition(Vector3 worldPos);
  [[nodiscard]] Quaternion rotation() const {
    Refresh();
    return worldRotation_;
  }
  void SetRotation(Quaternion worldRot);
  [[nodiscard]] Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  // Product of the scales up the chain (rotations between them ignored).
  [[nodiscard]] Vector3 lossyScale() const {
    Refresh();
    return worldScale_;
  }
  // Changes whenever the world placement does (this transform's or a parent's change), so a
  // cache of something derived from it can tell it is stale.
  [[nodiscard]] std::uint64_t placementVersion() const {
    Refresh();
    return version_;
  }

  [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::forward(); }
  [[nodiscard]] Vector3 right() const { return rotation() * Vector3::right(); }
  [[nodiscard]] Vector3 up() const { return rotation() * Vector3::up(); }

  // Turns so that forward points at the world point (nothing when it is this position).
  void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
  // Rotates by Euler angles in degrees, in local space (selfSpace) or world space.
  void Rotate(Vector3 eulerDeg, bool selfSpace = true);
  // Moves by a world-space offset.
  void Translate(Vector3 worldOffset) { SetPosition(position() + worldOffset); }

  // Local point/direction of this transform to world space, and back.
  [[nodiscard]] Vector3 TransformPoint(Vector3 localPoint) const;
  [[nodiscard]] Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  [[nodiscard]] Vector3 TransformDirection(Vector3 localDir) const { return rotation() * localDir; }

  // --- Hierarchy ---
  [[nodiscard]] Transform* parent() const { return parent_; }
  [[nodiscard]] Transform& root();
  // Moves under `newParent` (null: becomes a root of its scene). With worldPositionStays the
  // world placement is kept, otherwise the local one. Refuses (returns false, logs) to move
  // under itself or one of its descendants, or between the template store and a scene.
  bool SetParent(Transform* newParent, bool worldPositionStays = true);
  [[nodiscard]] std::size_t childCount() const { return children_.size(); }
  // Null when out of range.
  [[nodiscard]] Transform* GetChild(std::size_t index) const;
  [[nodiscard]] std::size_t GetSiblingIndex() const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
  // Descendant by child path: "a/b/c" names a child "a", its child "b", its child "c" (first
  // match at each level, inactive ones included). Null when any step is missing.
  [[nodiscard]] Transform* Find(std::string_view path) const;

 private:
  friend class GameObject;
  friend class World;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  // Marks the cached world placement of this transform and its descendants stale. A clean
  // transform always has a clean parent, so a stale one has only stale descendants.
  void Invalidate() {
    if (!worldDirty_) InvalidateSubtree();
  }
  void InvalidateSubtree();
  void Refresh() const {
    if (worldDirty_) Recompute();
  }
  void Recompute() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;  // in sibling order; owned by the objects' owner
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_ = Vector3::one();
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_{};
  mutable Vector3 worldScale_ = Vector3::one();
  mutable bool worldDirty_ = true;
  std::uint64_t version_ = 0;
};

}  // namespace engine

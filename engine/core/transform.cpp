/*
 * Local position, rotation and scale are the stored truth; world values are a cache rebuilt on
 * demand by walking up the parents. Setters write local values, converting from world space when
 * needed, and mark the subtree stale. Getters refresh before reading. SetParent relinks the
 * hierarchy, keeps the scene's lists in step and can recompute local values to hold the world
 * placement.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/detail/erase_one.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// An axis scaled to zero has no inverse, so it yields 0 instead of infinity or NaN.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
Vector3 SafeDiv(Vector3 a, Vector3 b) { return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)}; }
}  // namespace

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Applies scale, then rotation, then offset at each level, innermost first. With no rotation, a
  // root at x = 10 with scale 2 takes local x = 1 to 12.
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  // The outermost transform was applied last, so it is undone first: for the same root, x = 12
  // gives (12 - 10) / 2 = 1.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    p = SafeDiv(Quaternion::Inverse(t->localRotation_) * (p - t->localPosition_), t->localScale_);
  }
  return p;
}

void Transform::InvalidateSubtree() {
  worldDirty_ = true;
  // The version rises when a clean transform turns stale, not on every write. That is why
  // placementVersion refreshes first: the next change then finds a clean transform and counts
  // again.
  ++version_;
  for (Transform* c : children_) c->Invalidate();
}

void Transform::Recompute() const {
  // The parent must be clean before this one is, or Invalidate would stop at a stale parent and
  // leave this cache outdated.
  if (parent_) parent_->Refresh();
  worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
  Quaternion q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  worldRotation_ = q;
  Vector3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(t->localScale_, s);
  worldScale_ = s;
  worldDirty_ = false;
}

void Transform::SetPosition(Vector3 worldPos) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
  Invalidate();
}

void Transform::SetRotation(Quaternion worldRot) {
  const Quaternion q = worldRot.normalized();
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
  Invalidate();
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  const Vector3 dir = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDeg, bool selfSpace) {
  const Quaternion q = Quaternion::Euler(eulerDeg);
  if (selfSpace) {
    // Multiplying on the right turns about the object's own axes; on the left, about the world
    // axes.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return true;
  GameObject& go = *owner_;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
    Debug::LogError("Transform::SetParent: \"" + go.name() + "\" cannot go under itself or its descendant");
    return false;
  }
  if (newParent && newParent->owner_->isTemplate() != go.isTemplate()) {
    Debug::LogError("Transform::SetParent: templates and scene objects cannot be mixed (\"" + go.name() + "\")");
    return false;
  }
  World& w = *go.world_;
  // World values and active state must be read before relinking, as they depend on the old
  // parents.
  const Vector3 pos = position();
  const Quaternion rot = rotation();
  const Vector3 scale = lossyScale();
  const bool wasActive = go.activeInHierarchy();
  Scene* scene = go.scene_;

  if (parent_) {
    detail::EraseOne(parent_->children_, this);
  } else {
    w.RemoveRoot(go);
  }
  parent_ = newParent;
  InvalidateSubtree();
  Scene* newScene = scene;
  if (newParent) {
    newParent->children_.push_back(this);
    newScene = newParent->owner_->scene_;
  } else if (go.isTemplate()) {
    w.templates_.push_back(&go);
  } else {
    // A root without a scene joins the active one.
    if (!newScene) newScene = &w.activeScene();
    w.AddRoot(*newScene, go);
  }
  if (newScene != scene) {
    // Descendants must carry the same scene as the moved object, so the whole subtree is walked.
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->owner_->scene_ = newScene;
      stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
  }
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    // World scale 6 under a parent of scale 2 becomes local 3; a zero parent axis gives 0.
    localScale_ = parent_ ? SafeDiv(scale, parent_->lossyScale()) : scale;
    Invalidate();
  }
  // Activity depends on the ancestors, so a move can change it; the refresh runs once links, scene
  // and placement are final.
  if (!go.isTemplate() && go.activeInHierarchy() != wasActive) w.RefreshActive(go);
  return true;
}

Transform* Transform::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
  if (list) {
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<std::size_t>(it - list->begin());
  }
  if (const Scene* s = owner_->scene()) {
    const auto& roots = s->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), owner_);
    return static_cast<std::size_t>(it - roots.begin());
  }
  return 0;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// An empty path returns this transform, and a trailing slash is ignored. There is no backtracking:
// if the first of two children named "a" lacks a "b", "a/b" gives null even when the second has
// one.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* c : t->children_) {
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

}  // namespace engine

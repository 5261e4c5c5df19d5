/*
 * Builds world-space shapes for sphere and box colliders and decides whether two shapes overlap.
 * The header's RefreshShape checks the cache key and, on a change, calls RecomputeShape, which
 * gets a new WorldShape from the derived class's ComputeShape. Overlaps then works on those shapes
 * alone: bounding spheres first, then the test for the pair of kinds. Enabling and disabling a
 * collider registers and unregisters it with the current world's PhysicsWorld.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
}  // namespace

// Clears this collider from events still being delivered, so a handler that destroys it leaves no
// dangling pointer there. Taking it out of the collider list is the job of OnDisable.
Collider::~Collider() { PhysicsWorld::Forget(*this); }

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

Vector3 Collider::worldCenter() const { return transform().TransformPoint(center); }

void Collider::OnEnable() { World::Current().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (auto* p = World::Current().FindService<PhysicsWorld>()) p->Remove(*this);
}

float SphereCollider::worldRadius() const {
  const Vector3 s = Abs(transform().lossyScale());
  // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 with scale
  // (1, -3, 2) gives 1.5.
  return radius * std::max({s.x, s.y, s.z});
}

// Absolute values keep mirrored objects at positive extents; SphereBox clamps between -extent and
// +extent, which needs that order.
Vector3 BoxCollider::worldHalfExtents() const { return Abs(Vector3::Scale(size, transform().lossyScale())) * 0.5f; }

Quaternion BoxCollider::worldRotation() const { return transform().rotation(); }

namespace {

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
  const float r = a.radius + b.radius;
  // Squared lengths avoid a root, and <= makes touching count: radii 1 and 2 with centres 3 apart
  // give 9 <= 9.
  return (a.center - b.center).sqrMagnitude() <= r * r;
}

bool SphereBox(const WorldShape& s, const WorldShape& b) {
  const Vector3 d = s.center - b.center;
  Vector3 closest = b.center;
  for (int i = 0; i < 3; ++i) {
    // Clamping the offset along each box axis gives the box point nearest the sphere: offset 3
    // with half extent 1 gives 1, leaving a distance of 2. A centre inside the box is its own
    // nearest point, so the distance is about 0.
    const float t = std::clamp(Vector3::Dot(d, b.axis[i]), -b.halfExtents[i], b.halfExtents[i]);
    closest += b.axis[i] * t;
  }
  return (s.center - closest).sqrMagnitude() <= s.radius * s.radius;
}

// Separating-axis test of two oriented boxes (15 axes).
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  float R[3][3];
  float AbsR[3][3];
  constexpr float kEps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      // Nearly parallel edges have a cross product near zero, where rounding alone could look like
      // a gap; the small addition widens the projected extents to prevent that.
      AbsR[i][j] = std::fabs(R[i][j]) + kEps;
    }
  const float* ah = a.halfExtents;
  const float* bh = b.halfExtents;
  const Vector3 d = b.center - a.center;
  const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  for (int i = 0; i < 3; ++i) {
    const float rb = bh[0] * AbsR[i][0] + bh[1] * AbsR[i][1] + bh[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ah[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ah[0] * AbsR[0][j] + ah[1] * AbsR[1][j] + ah[2] * AbsR[2][j];
    // Projects the centre offset on b's axis j using its coordinates in a's frame.
    const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tj) > ra + bh[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ah[i1] * AbsR[i2][j] + ah[i2] * AbsR[i1][j];
      const float rb = bh[j1] * AbsR[i][j2] + bh[j2] * AbsR[i][j1];
      // Offset along the cross product of a's axis i and b's axis j. The axis is not normalised,
      // but ra and rb carry the same length factor, so the comparison holds.
      const float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

// The shortcut needs finite rotation and scale because zero times infinity is NaN, which the full
// transform would pass on.
Vector3 Collider::ShapeCenter() const {
  const Transform& t = transform();
  // With no offset this is the object's own (cached) position: turning and scaling the zero
  // offset adds only zeros, of either sign, which no overlap test can tell apart.
  if (center.x == 0.0f && center.y == 0.0f && center.z == 0.0f && Finite(t.localRotation()) &&
      Finite(t.localScale()))
    return t.position();
  return t.TransformPoint(center);
}

WorldShape SphereCollider::ComputeShape() const {
  WorldShape s;
  s.center = ShapeCenter();
  s.radius = worldRadius();
  return s;
}

WorldShape BoxCollider::ComputeShape() const {
  WorldShape s;
  s.center = ShapeCenter();
  s.isBox = true;
  const Quaternion r = worldRotation();
  const Vector3 e = worldHalfExtents();
  s.axis[0] = r * Vector3::right();
  s.axis[1] = r * Vector3::up();
  s.axis[2] = r * Vector3::forward();
  s.halfExtents[0] = e.x;
  s.halfExtents[1] = e.y;
  s.halfExtents[2] = e.z;
  // Distance from centre to corner, needed by the early rejection in Overlaps: half extents (1, 2,
  // 2) give 3.
  s.radius = e.magnitude();
  return s;
}

// Stores the shape together with the values it was built from, which RefreshShape compares next
// time. A new field that affects the shape must join this key, or the old shape stays in use.
void Collider::RecomputeShape(std::uint64_t placementVersion, Vector3 size) const {
  ShapeCache& k = cache_;
  k.shape = ComputeShape();
  k.placementVersion = placementVersion;
  k.center = center;
  k.size = size;
  k.valid = true;
}

// The reference points into the cache, so a later refresh overwrites what it shows; copy it to
// keep a snapshot.
const WorldShape& Collider::worldShape() const {
  RefreshShape();
  return cache_.shape;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
  if (!SphereSphere(a, b)) return false;  // bounding spheres apart
  if (!a.isBox && !b.isBox) return true;
  // SphereBox takes the sphere first, hence the swapped arguments in the mirrored case.
  if (!a.isBox) return SphereBox(a, b);
  if (!b.isBox) return SphereBox(b, a);
  return BoxBox(a, b);
}

bool Overlaps(const Collider& a, const Collider& b) { return Overlaps(a.worldShape(), b.worldShape()); }

}  // namespace engine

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
}  // namespace

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

Vector3 Collider::worldCenter() const { return transform().TransformPoint(center); }

void Collider::OnEnable() { World::Current().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (auto* p = World::Current().FindService<PhysicsWorld>()) p->Remove(*this);
}

float SphereCollider::worldRadius() const {
  const Vector3 s = Abs(transform().lossyScale());
  return radius * std::max({s.x, s.y, s.z});
}

Vector3 BoxCollider::worldHalfExtents() const {
  return Abs(Vector3::Scale(size, transform().lossyScale())) * 0.5f;
}

Quaternion BoxCollider::worldRotation() const { return transform().rotation(); }

namespace {

struct Box {
  Vector3 c;
  Vector3 axis[3];
  float h[3];
};

Box MakeBox(const BoxCollider& b) {
  const Quaternion r = b.worldRotation();
  const Vector3 e = b.worldHalfExtents();
  return {b.worldCenter(), {r * Vector3::right(), r * Vector3::up(), r * Vector3::forward()}, {e.x, e.y, e.z}};
}

bool SphereSphere(Vector3 a, float ra, Vector3 b, float rb) {
  const float r = ra + rb;
  return (a - b).sqrMagnitude() <= r * r;
}

bool SphereBox(Vector3 s, float r, const Box& b) {
  const Vector3 d = s - b.c;
  Vector3 closest = b.c;
  for (int i = 0; i < 3; ++i) {
    const float t = std::clamp(Vector3::Dot(d, b.axis[i]), -b.h[i], b.h[i]);
    closest += b.axis[i] * t;
  }
  return (s - closest).sqrMagnitude() <= r * r;
}

// Separating-axis test of two oriented boxes (15 axes).
bool BoxBox(const Box& a, const Box& b) {
  float R[3][3];
  float AbsR[3][3];
  constexpr float kEps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + kEps;
    }
  const Vector3 d = b.c - a.c;
  const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  for (int i = 0; i < 3; ++i) {
    const float rb = b.h[0] * AbsR[i][0] + b.h[1] * AbsR[i][1] + b.h[2] * AbsR[i][2];
    if (std::fabs(t[i]) > a.h[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = a.h[0] * AbsR[0][j] + a.h[1] * AbsR[1][j] + a.h[2] * AbsR[2][j];
    const float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tj) > ra + b.h[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a.h[i1] * AbsR[i2][j] + a.h[i2] * AbsR[i1][j];
      const float rb = b.h[j1] * AbsR[i][j2] + b.h[j2] * AbsR[i][j1];
      const float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool Overlaps(const Collider& a, const Collider& b) {
  const auto* sa = dynamic_cast<const SphereCollider*>(&a);
  const auto* sb = dynamic_cast<const SphereCollider*>(&b);
  const auto* ba = dynamic_cast<const BoxCollider*>(&a);
  const auto* bb = dynamic_cast<const BoxCollider*>(&b);
  if (sa && sb) return SphereSphere(sa->worldCenter(), sa->worldRadius(), sb->worldCenter(), sb->worldRadius());
  if (sa && bb) return SphereBox(sa->worldCenter(), sa->worldRadius(), MakeBox(*bb));
  if (ba && sb) return SphereBox(sb->worldCenter(), sb->worldRadius(), MakeBox(*ba));
  if (ba && bb) return BoxBox(MakeBox(*ba), MakeBox(*bb));
  return false;
}

}  // namespace engine

/*
 * Implements arithmetic, interpolation, measuring and text output for two-, three- and
 * four-component float vectors. The three types follow one pattern: clamped interpolation limits t
 * and forwards to the unclamped form, and in-place normalizing assigns the result of the const
 * version. Vectors too short to normalize become zero instead of producing NaN, and later steps
 * such as orthonormalizing test for exactly that zero. The functions keep no state; those taking
 * non-const references write results back into the caller's vectors.
 */
#include "net/share/maths/vector.h"

#include <bit>
#include <cmath>
#include <stdexcept>

#include "net/share/maths/format.h"

namespace net {
namespace {

// acos returns radians; both forms of Angle scale its result to degrees with this.
constexpr float kRadToDegAngle = 57.29578f;

}  // namespace

std::int32_t FloatHash(float f) {
  if (f == 0.0f) f = 0.0f;  // +0 and -0 hash alike
  // Hashes the exact bit pattern, so values that differ by one rounding step hash differently even
  // where a tolerant == calls the vectors equal.
  return static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(f));
}

// ---- Vector2 ----

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float& Vector2::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw std::out_of_range("Invalid Vector2 index!");
  }
}
// The cast lets the const form share the index check; the element is only read and returned by
// value.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
// t outside 0 to 1 extrapolates: 1.5 lands half the distance beyond `b`.
Vector2 Vector2::LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
  const Vector2 d = target - current;
  const float dist = d.magnitude();
  // Returning the target itself avoids overshoot and rounding residue. The zero test matters when
  // maxDelta is negative, because the division below would otherwise be 0 / 0.
  if (dist <= maxDelta || dist == 0.0f) return target;
  // From (0, 0) to (3, 4) the distance is 5, so a maxDelta of 2 gives (1.2, 1.6).
  return current + d / dist * maxDelta;
}
void Vector2::Normalize() { *this = normalized(); }
Vector2 Vector2::normalized() const {
  const float m = magnitude();
  // The length check comes before the division, so a zero vector stays zero and callers can detect
  // the failure by its length.
  return m > kEpsilon ? *this / m : zero();
}
float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }
float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
// Skips the square root, which is enough for comparing distances against a squared limit.
float Vector2::DistanceSquared(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude(); }
Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
Vector2 Vector2::Clamp(const Vector2& v, const Vector2& min, const Vector2& max) {
  return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y)};
}
Vector2 Vector2::SmoothStep(const Vector2& a, const Vector2& b, float t) {
  return {Mathf::SmoothStep(a.x, b.x, t), Mathf::SmoothStep(a.y, b.y, t)};
}
Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
  // Expects a unit normal, since its length is not divided out. Direction (1, -1) on normal (0, 1)
  // has dot -1, so (0, 2) is added and the result is (1, 1).
  return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}
float Vector2::Angle(const Vector2& from, const Vector2& to) {
  // One square root of the product replaces two separate lengths. Input too short to have a
  // direction gives an angle of 0.
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can take the cosine of parallel vectors slightly past 1, and acos would then return
  // NaN.
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * kRadToDegAngle;
}
// This overload normalizes the caller's own vectors as a side effect. A zero vector gives 90
// degrees here, because its dot is 0, whereas the returning overload gives 0.
void Vector2::Angle(Vector2& from, Vector2& to, float& result) {
  from.Normalize();
  to.Normalize();
  result = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f)) * kRadToDegAngle;
}
float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
  const float unsignedAngle = Angle(from, to);
  // The sign comes from the z part of the cross product: turning from (1, 0) to (0, 1) gives 1 and
  // therefore +90 degrees.
  const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
  return unsignedAngle * sign;
}
Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  // Comparing squares avoids the root for vectors already within the limit. For (3, 4) and a limit
  // of 2.5, 25 exceeds 6.25 and the result is (1.5, 2).
  if (sqr > maxLength * maxLength) {
    const float m = std::sqrt(sqr);
    return {v.x / m * maxLength, v.y / m * maxLength};
  }
  return v;
}
Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // The axes are damped independently, so maxSpeed is applied per axis and not to the length of
  // the combined motion. Each axis works on its own component of `velocity`.
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime)};
}
// Shifting y makes (1, 2) and (2, 1) hash differently, which a plain XOR would not.
std::int32_t Vector2::GetHashCode() const { return FloatHash(x) ^ (FloatHash(y) << 2); }
std::string Vector2::ToString() const { return FormatTuple({x, y}, "F1"); }
std::string Vector2::ToString(std::string_view format) const { return FormatTuple({x, y}, format); }

Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
// Divides component by component with no zero check; a zero divisor gives an infinity or NaN.
Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
Vector2 operator-(const Vector2& a) { return {-a.x, -a.y}; }
Vector2 operator*(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
Vector2 operator*(float d, const Vector2& a) { return {a.x * d, a.y * d}; }
Vector2 operator/(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
// The limit applies to the squared distance, so vectors closer than about 0.00001 are equal. Such
// equality is not transitive: a chain of close vectors can end at an unequal one.
bool operator==(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
Vector2& operator+=(Vector2& a, const Vector2& b) { return a = a + b; }
Vector2& operator-=(Vector2& a, const Vector2& b) { return a = a - b; }
Vector2& operator*=(Vector2& a, float d) { return a = a * d; }
Vector2& operator/=(Vector2& a, float d) { return a = a / d; }

// ---- Vector3 ----

float& Vector3::operator[](int index) {
  // Bounds are checked on every access, and the non-const form returns a reference, so writes
  // through it change the vector.
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw std::out_of_range("Invalid Vector3 index!");
  }
}
float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = d.magnitude();
  // Same stopping rule as for Vector2: a target within reach is returned exactly.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}
void Vector3::Normalize() { *this = normalized(); }
Vector3 Vector3::normalized() const {
  const float m = magnitude();
  // The strict comparison sends a length equal to kEpsilon to zero as well.
  return m > kEpsilon ? *this / m : zero();
}
float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }
float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
float Vector3::DistanceSquared(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude(); }
Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}
Vector3 Vector3::Clamp(const Vector3& v, const Vector3& min, const Vector3& max) {
  return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y), Mathf::Clamp(v.z, min.z, max.z)};
}
Vector3 Vector3::SmoothStep(const Vector3& a, const Vector3& b, float t) {
  return {Mathf::SmoothStep(a.x, b.x, t), Mathf::SmoothStep(a.y, b.y, t), Mathf::SmoothStep(a.z, b.z, t)};
}
Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqrMag = Dot(onNormal, onNormal);
  // A normal with almost no length defines no direction, so the projection is zero and
  // ProjectOnPlane then returns its input unchanged.
  if (sqrMag < Mathf::Epsilon * Mathf::Epsilon) return zero();
  // Dividing by the squared length means the normal need not be a unit vector: (2, 3, 0) onto (0,
  // 2, 0) gives dot 6 over 4, hence (0, 3, 0).
  return onNormal * Dot(v, onNormal) / sqrMag;
}
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(dot) * kRadToDegAngle;
}
// Writes normalized vectors back to the caller, as the Vector2 form does.
void Vector3::Angle(Vector3& from, Vector3& to, float& result) {
  from.Normalize();
  to.Normalize();
  result = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f)) * kRadToDegAngle;
}
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float unsignedAngle = Angle(from, to);
  const Vector3 c = Cross(from, to);
  // The cross product is perpendicular to both inputs; the angle is positive when it points to the
  // same side as `axis`. The axis sets the sign alone and does not change the measured angle.
  return unsignedAngle * Mathf::Sign(Dot(axis, c));
}
float Vector3::AngleBetween(const Vector3& from, const Vector3& to) { return Mathf::Deg2Rad(Angle(from, to)); }
// Gives the same result as ProjectOnPlane but takes the arguments in the opposite order: the
// direction to remove comes first.
Vector3 Vector3::Exclude(const Vector3& excludeThis, const Vector3& fromThat) {
  return fromThat - Project(fromThat, excludeThis);
}
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  // Scaling keeps the direction and changes the length alone; shorter vectors pass through
  // untouched.
  if (sqr > maxLength * maxLength) {
    const float m = std::sqrt(sqr);
    return {v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength};
  }
  return v;
}
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
  normal.Normalize();
  // The normal is settled first and keeps its direction; the tangent gives up whatever part of it
  // lies along the normal.
  tangent = ProjectOnPlane(tangent, normal);
  tangent.Normalize();
  // A tangent that was zero or parallel to the normal has nothing left after the projection, and
  // normalizing has turned it into exact zero.
  if (tangent.sqrMagnitude() == 0.0f) {
    // Any direction perpendicular to the normal.
    const Vector3 pick = std::fabs(normal.x) < k1OverSqrt2 ? right() : up();
    // `pick` is the x axis unless the normal leans strongly along x, so the two are not parallel
    // and the cross product has usable length.
    tangent = Cross(normal, pick).normalized();
  }
}
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
  OrthoNormalize(normal, tangent);
  // Both directions are already perpendicular, so their parts can be removed in either order.
  // Starting from the given binormal preserves the side it pointed to.
  binormal = binormal - Project(binormal, normal) - Project(binormal, tangent);
  binormal.Normalize();
  // A binormal lying in the plane of the other two vanishes, so their cross product replaces it.
  if (binormal.sqrMagnitude() == 0.0f) binormal = Cross(normal, tangent).normalized();
}
Vector3 Vector3::Hermite(const Vector3& v1, const Vector3& t1, const Vector3& v2, const Vector3& t2, float s) {
  const float s2 = s * s, s3 = s2 * s;
  // Weights for the two end points and their tangents. At s = 0 only h1 is 1, giving v1, and at s
  // = 1 only h2 is, giving v2. At 0.5 they are 0.5, 0.5, 0.125 and -0.125. s is not clamped.
  const float h1 = 2 * s3 - 3 * s2 + 1, h2 = -2 * s3 + 3 * s2, h3 = s3 - 2 * s2 + s, h4 = s3 - s2;
  return v1 * h1 + v2 * h2 + t1 * h3 + t2 * h4;
}
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // Each axis is handled separately, so the path may curve when the axes settle at different
  // rates.
  return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
          Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
          Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}
// Different shifts per component make the hash depend on their order.
std::int32_t Vector3::GetHashCode() const { return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2); }
std::string Vector3::ToString() const { return FormatTuple({x, y, z}, "F1"); }
std::string Vector3::ToString(std::string_view format) const { return FormatTuple({x, y, z}, format); }

Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 operator*(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vector3 operator/(const Vector3& a, const Vector3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
// The tolerance is much wider than for the other two types: points up to about 0.17 apart compare
// equal, so (0, 0, 0) equals (0.1, 0.1, 0). Compare components where finer differences matter.
bool operator==(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 0.03f; }
// The compound forms reuse the binary operators and return the left operand, so they can be
// chained.
Vector3& operator+=(Vector3& a, const Vector3& b) { return a = a + b; }
Vector3& operator-=(Vector3& a, const Vector3& b) { return a = a - b; }
Vector3& operator*=(Vector3& a, float d) { return a = a * d; }
Vector3& operator/=(Vector3& a, float d) { return a = a / d; }

// ---- Vector4 ----

float& Vector4::operator[](int index) {
  // Index 3 reaches w, which the other vector types do not have.
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Invalid Vector4 index!");
  }
}
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector4 Vector4::LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}
Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDelta) {
  const Vector4 d = target - current;
  const float dist = d.magnitude();
  // The distance covers all four components, so a difference in w alone also counts as movement.
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}
void Vector4::Normalize() { *this = normalized(); }
Vector4 Vector4::normalized() const {
  const float m = magnitude();
  // w takes part in the length and is scaled too; this is not a division by w.
  return m > kEpsilon ? *this / m : zero();
}
float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }
float Vector4::Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
float Vector4::DistanceSquared(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude(); }
Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}
Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}
Vector4 Vector4::Clamp(const Vector4& v, const Vector4& min, const Vector4& max) {
  return {Mathf::Clamp(v.x, min.x, max.x), Mathf::Clamp(v.y, min.y, max.y), Mathf::Clamp(v.z, min.z, max.z),
          Mathf::Clamp(v.w, min.w, max.w)};
}
Vector4 Vector4::SmoothStep(const Vector4& a, const Vector4& b, float t) {
  return {Mathf::SmoothStep(a.x, b.x, t), Mathf::SmoothStep(a.y, b.y, t), Mathf::SmoothStep(a.z, b.z, t),
          Mathf::SmoothStep(a.w, b.w, t)};
}
Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
  const float sqr = Dot(b, b);
  // Only an exactly zero `b` is caught here, where the Vector3 form also rejects nearly zero
  // normals.
  if (sqr == 0.0f) return zero();
  // The ratio is computed first as a scalar and then scales `b`, so `b` may have any non-zero
  // length.
  return b * (Dot(a, b) / sqr);
}
Vector4 Vector4::Hermite(const Vector4& v1, const Vector4& t1, const Vector4& v2, const Vector4& t2, float s) {
  const float s2 = s * s, s3 = s2 * s;
  // Same weights as the Vector3 curve, applied to w as well.
  const float h1 = 2 * s3 - 3 * s2 + 1, h2 = -2 * s3 + 3 * s2, h3 = s3 - 2 * s2 + s, h4 = s3 - s2;
  return v1 * h1 + v2 * h2 + t1 * h3 + t2 * h4;
}
std::int32_t Vector4::GetHashCode() const {
  // The right shifts act on signed values and so carry the sign bit down.
  return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2) ^ (FloatHash(w) >> 1);
}
std::string Vector4::ToString() const { return FormatTuple({x, y, z, w}, "F1"); }
std::string Vector4::ToString(std::string_view format) const { return FormatTuple({x, y, z, w}, format); }

Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
Vector4 operator*(float d, const Vector4& a) { return a * d; }
Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
// Uses the same tight tolerance as Vector2, with w included in the distance.
bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }

}  // namespace net

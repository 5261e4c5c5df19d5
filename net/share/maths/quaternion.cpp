/*
 * Builds, combines and interpolates rotations and converts them to and from axes, angles, matrices
 * and Euler angles. Matrix, axis-triple and look-direction input meets in one helper that reads a
 * 3x3 rotation, and the degree-based builders convert to radians and hand over to the radian ones.
 * The rotation formulas assume unit length: interpolation and matrix reading normalize their
 * results, while multiplication and vector rotation leave length to the caller. A zero axis or
 * zero view direction gives the identity, so no division by zero spreads through later products.
 */
#include "net/share/maths/quaternion.h"

#include <cmath>
#include <stdexcept>

#include "net/share/maths/format.h"
#include "net/share/maths/matrix.h"

namespace net {
namespace {

// Quaternion of a rotation matrix given by its 3x3 part.
Quaternion FromRotation(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                        float m22) {
  Quaternion q;
  const float trace = m00 + m11 + m22;
  // Each branch divides by four times the component it solves first, chosen so that this divisor
  // stays well away from zero. The identity has trace 3, so s = 4 and w = 1. A half turn about x
  // has diagonal (1, -1, -1) and trace -1, so the next branch gives s = 4, x = 1 and w = 0.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return q.normalized();
}

float WrapDegrees(float deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next step.
  deg = std::fmod(deg, 360.0f);
  if (deg < 0.0f) deg += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must read 0 to keep the result
  // below 360.
  if (deg >= 360.0f) deg -= 360.0f;
  return deg;
}

}  // namespace

Quaternion::Quaternion(float angle, const Vector3& axis) { *this = AngleAxis(angle, axis); }

// The axes are the columns of the matrix, so the helper's row-order arguments start with the x
// parts of all three.
Quaternion::Quaternion(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis) {
  *this = FromRotation(xAxis.x, yAxis.x, zAxis.x, xAxis.y, yAxis.y, zAxis.y, xAxis.z, yAxis.z, zAxis.z);
}

Quaternion::Quaternion(float yaw, float pitch, float roll) { *this = CreateFromYawPitchRoll(yaw, pitch, roll); }

float& Quaternion::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw std::out_of_range("Invalid Quaternion index!");
  }
}
float Quaternion::operator[](int index) const { return const_cast<Quaternion&>(*this)[index]; }

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
  // The dot is the cosine of half the angle: 0.7071 gives 45, doubled to 90 degrees. Angles below
  // roughly 0.16 degrees read 0.
  const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
  return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::_Rad2Deg;
}

void Quaternion::Normalize() { *this = normalized(); }

Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(Dot(*this, *this));
  // A quaternion too short to carry a direction becomes the identity.
  if (m < Mathf::Epsilon) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  const float n = Dot(q, q);
  // Unlike normalized(), a zero quaternion yields all zeros here, not the identity. Dividing by
  // the squared length also inverts non-unit input: (0, 0, 0, 2) gives w = 0.5.
  if (n == 0.0f) return {};
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// The order matters: the product applies `b` first, then `a`.
Quaternion Quaternion::Multiply(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // Flipping `b` when the dot is negative blends along the shorter of the two arcs.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  const float u = 1.0f - t;
  return Quaternion(a.x * u + sign * b.x * t, a.y * u + sign * b.y * t, a.z * u + sign * b.z * t,
                    a.w * u + sign * b.w * t)
      .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float cosHalf = Dot(a, b);
  Quaternion end = b;
  if (cosHalf < 0.0f) {
    cosHalf = -cosHalf;
    end = Negate(b);
  }
  // Nearly equal rotations make sinHalf approach zero, so the division below is replaced by a
  // linear blend. `end` already has a non-negative dot with `a`, so that blend does not flip it
  // again.
  if (cosHalf > 1.0f - kEpsilon) return LerpUnclamped(a, end, t);
  const float half = std::acos(Mathf::Min(cosHalf, 1.0f));
  const float sinHalf = std::sin(half);
  // The weights keep the angular speed constant: for 90 degrees apart and t = 0.5, half is 45
  // degrees and both weights are about 0.541.
  const float ra = std::sin((1.0f - t) * half) / sinHalf;
  const float rb = std::sin(t * half) / sinHalf;
  return Quaternion(a.x * ra + end.x * rb, a.y * ra + end.y * rb, a.z * ra + end.z * rb, a.w * ra + end.w * rb)
      .normalized();
}

Quaternion Quaternion::CreateFromAxisAngle(const Vector3& axis, float angle) {
  const Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  const float s = std::sin(angle * 0.5f);
  return {n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

// This is the expanded product yaw * pitch * roll, so roll acts first and yaw last. A yaw of 90
// degrees alone gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
  const float sr = std::sin(roll * 0.5f), cr = std::cos(roll * 0.5f);
  const float sp = std::sin(pitch * 0.5f), cp = std::cos(pitch * 0.5f);
  const float sy = std::sin(yaw * 0.5f), cy = std::cos(yaw * 0.5f);
  return {cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr, cy * cp * sr - sy * sp * cr,
          cy * cp * cr + sy * sp * sr};
}

Quaternion Quaternion::CreateFromRotationMatrix(const Matrix4x4& m) {
  return FromRotation(m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22);
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  return CreateFromAxisAngle(axis, Mathf::Deg2Rad(angle));
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  return CreateFromYawPitchRoll(Mathf::Deg2Rad(ey), Mathf::Deg2Rad(ex), Mathf::Deg2Rad(ez));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 f = from.normalized(), t = to.normalized();
  if (f.sqrMagnitude() == 0.0f || t.sqrMagnitude() == 0.0f) return identity();
  const float dot = Vector3::Dot(f, t);
  if (dot >= 1.0f - kEpsilon) return identity();
  // For opposite directions the cross product vanishes and the axis is undefined, so any
  // perpendicular axis serves for a half turn. The second choice covers `f` lying along the x
  // axis.
  if (dot <= -1.0f + kEpsilon) {
    Vector3 axis = Vector3::Cross(Vector3::right(), f);
    if (axis.sqrMagnitude() < Mathf::Epsilon) axis = Vector3::Cross(Vector3::up(), f);
    return CreateFromAxisAngle(axis, Mathf::PI);
  }
  const Vector3 c = Vector3::Cross(f, t);
  // The cross product has length sin and w is 1 + cos, which normalizing turns into the sine and
  // cosine of half the angle, without trigonometric calls. From x to y this is (0, 0, 1, 1), hence
  // a 90 degree turn about z.
  return Quaternion(c.x, c.y, c.z, 1.0f + dot).normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Matrix3x3 m;
  if (!Matrix3x3::LookRotationToMatrix(forward, up, m)) return identity();
  return FromRotation(m.Get(0, 0), m.Get(0, 1), m.Get(0, 2), m.Get(1, 0), m.Get(1, 1), m.Get(1, 2), m.Get(2, 0),
                      m.Get(2, 1), m.Get(2, 2));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Also prevents the division by zero below. With 90 degrees between the rotations and maxDegrees
  // 30, t is 1/3; the upper limit of 1 prevents overshoot, while a negative maxDegrees turns away
  // from `to`.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

// Applies the rotation matrix of `q` without building it. `q` is not normalized here, so a
// non-unit one distorts the vector.
Vector3 Quaternion::Rotate(const Quaternion& q, const Vector3& v) {
  const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
          (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
          (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

Vector3 Quaternion::eulerAngles() const {
  const Matrix4x4 m = ToMatrix();
  // Rounding can push the sine just past 1, where asin would return NaN.
  const float sx = Mathf::Clamp(-m.m12, -1.0f, 1.0f);
  const float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.9999999f) {
    ey = std::atan2(m.m02, m.m22);
    ez = std::atan2(m.m10, m.m11);
  } else {
    // At a pitch of plus or minus 90 degrees yaw and roll turn about the same line, so only their
    // combination can be recovered; it all goes into yaw and roll is set to 0.
    ey = std::atan2(-m.m20, m.m00);
    ez = 0.0f;
  }
  return {WrapDegrees(Mathf::Rad2Deg(ex)), WrapDegrees(Mathf::Rad2Deg(ey)), WrapDegrees(Mathf::Rad2Deg(ez))};
}

Matrix4x4 Quaternion::ToMatrix() const { return Matrix4x4::Rotate(*this); }

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  // Choosing the sign with w >= 0 keeps the reported angle within 0 to 180 degrees.
  const Quaternion q = w < 0.0f ? Negate(normalized()) : normalized();
  angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::_Rad2Deg;
  const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
  // Near zero rotation the axis is undefined and s is too small to divide by, so the x axis stands
  // in.
  axis = s < 0.0001f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

std::int32_t Quaternion::GetHashCode() const {
  return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2) ^ (FloatHash(w) >> 1);
}

std::string Quaternion::ToString() const { return FormatTuple({x, y, z, w}, "F1"); }

std::string Quaternion::ToString(std::string_view f) const { return FormatTuple({x, y, z, w}, f); }

Quaternion operator*(const Quaternion& a, const Quaternion& b) { return Quaternion::Multiply(a, b); }
Vector3 operator*(const Quaternion& q, const Vector3& v) { return Quaternion::Rotate(q, v); }
// Meant for unit quaternions. Unlike Angle, it treats q and -q as different, since their dot is
// -1.
bool operator==(const Quaternion& a, const Quaternion& b) {
  return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}

}  // namespace net

/*
 * Builds, compares, blends and decomposes rotations, with degrees at the interface and radians
 * inside. Directions too short to normalize give a zero angle or the identity instead of a
 * division by zero. Sines and cosines that rounding could push past 1 are clamped before asin or
 * acos, which would otherwise return NaN. eulerAngles undoes the multiplication order used by
 * Euler, so the two must change together.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  const float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * math::kRad2Deg;
}

bool ApproxEqual(Vector3 a, Vector3 b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  // A quaternion stores half the angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
  const float half = deg * math::kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) * AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(upwards, f).normalized();
  if (r == Vector3::zero()) {
    // Looking straight along `upwards`: pick any perpendicular right axis.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f);
    // Crossing again keeps r perpendicular to f. For f = (0, 1, 0), r goes from (0, 0, 1) to (-1,
    // 0, 0).
    r = Vector3::Cross(r, f).normalized();
    if (r == Vector3::zero()) return identity();
  }
  const Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  Quaternion q;
  // Each branch derives the component it can compute as a large value first, then divides by it,
  // so s stays away from zero. A half turn about y has diagonal (-1, 1, -1) and trace -1; the m11
  // branch gets s = 4 and y = 1.
  const float trace = m00 + m11 + m22;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // Inverse only negates x, y and z, which is a true inverse for unit quaternions only, hence the
  // normalizing.
  const Quaternion d = Inverse(a.normalized()) * b.normalized();
  const float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // q and -q are the same rotation, so the absolute w keeps the result within 0 to 180.
  return 2.0f * std::atan2(v, std::fabs(d.w)) * math::kRad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = math::Clamp01(t);
  float d = Dot(a, b);
  // Negating b keeps its orientation but makes the blend take the shorter way round.
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // For nearly equal inputs sin(theta) approaches zero, so a normalized linear blend replaces the
  // divisions below.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  const float theta = std::acos(d);
  const float sa = std::sin((1 - t) * theta) / std::sin(theta);
  const float sb = std::sin(t * theta) / std::sin(theta);
  return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}.normalized();
}

namespace {
float WrapDegrees(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Rounding noise just below a full turn becomes 0: -0.0001 gives 0, while -90 gives 270.
  if (r >= 359.9995f) r = 0.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = normalized();
  // rRC is the rotation matrix entry at row R, column C; for this order r12 equals -sin(x).
  const float r02 = 2 * (q.x * q.z + q.w * q.y);
  const float r12 = 2 * (q.y * q.z - q.w * q.x);
  const float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  const float r10 = 2 * (q.x * q.y + q.w * q.z);
  const float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  const float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  const float r20 = 2 * (q.x * q.z - q.w * q.y);
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(r02, r22);
    z = std::atan2(r10, r11);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis. z stays 0 and y takes the
    // whole turn.
    y = std::atan2(-r20, r00);
  }
  return {WrapDegrees(x * math::kRad2Deg), WrapDegrees(y * math::kRad2Deg), WrapDegrees(z * math::kRad2Deg)};
}

bool ApproxEqual(Quaternion a, Quaternion b, float toleranceDeg) { return Quaternion::Angle(a, b) <= toleranceDeg; }

}  // namespace engine

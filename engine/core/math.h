#pragma once
// The engine's small maths kit: 3D vectors and quaternions for transforms and physics.
// Conventions of the usual engines: +y up, +z forward, angles in degrees at the API.

#include <cmath>

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  [[nodiscard]] float sqrMagnitude() const { return x * x + y * y + z * z; }
  [[nodiscard]] float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Unit vector in the same direction; zero for (near) zero vectors.
  [[nodiscard]] Vector3 normalized() const;

  [[nodiscard]] static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  [[nodiscard]] static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  [[nodiscard]] static float Distance(Vector3 a, Vector3 b);
  [[nodiscard]] static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Unclamped linear interpolation.
  [[nodiscard]] static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
  // Moves from current towards target by at most maxDelta, never past it.
  [[nodiscard]] static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
  // Angle between two directions in degrees (0 when either is zero).
  [[nodiscard]] static float Angle(Vector3 from, Vector3 to);

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  // Exact comparison; use ApproxEqual for tolerances.
  constexpr bool operator==(const Vector3&) const = default;
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
[[nodiscard]] bool ApproxEqual(Vector3 a, Vector3 b, float tolerance = 1e-4f);

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // Rotation by z degrees about z, then x about x, then y about y (the usual engines' order).
  [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  [[nodiscard]] static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  [[nodiscard]] static Quaternion AngleAxis(float deg, Vector3 axis);
  // Rotation whose forward (+z) is `forward` and whose up is as close to `upwards` as possible.
  // Identity for a zero forward.
  [[nodiscard]] static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
  [[nodiscard]] static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  [[nodiscard]] static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two orientations.
  [[nodiscard]] static float Angle(Quaternion a, Quaternion b);
  [[nodiscard]] static Quaternion Slerp(Quaternion a, Quaternion b, float t);

  // Euler angles in degrees, each in [0, 360), for the order of Euler().
  [[nodiscard]] Vector3 eulerAngles() const;
  [[nodiscard]] Quaternion normalized() const;

  // Composition: (a * b) rotates by b first, then by a.
  [[nodiscard]] Quaternion operator*(Quaternion b) const;
  [[nodiscard]] Vector3 operator*(Vector3 v) const;
  constexpr bool operator==(const Quaternion&) const = default;
};

// The small operations used per object per frame are defined here, so that they inline.

inline Vector3 Vector3::normalized() const {
  const float m = magnitude();
  return m > 1e-5f ? *this / m : Vector3::zero();
}

inline float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }

inline Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

inline Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  const Vector3 d = target - current;
  const float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

inline Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

inline Quaternion Quaternion::operator*(Quaternion b) const {
  return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
          w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
}

inline Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q×v) + 2 q×(q×v)
  const Vector3 qv{x, y, z};
  const Vector3 t = Vector3::Cross(qv, v) * 2.0f;
  return v + t * w + Vector3::Cross(qv, t);
}

// Same orientation within `toleranceDeg` degrees.
[[nodiscard]] bool ApproxEqual(Quaternion a, Quaternion b, float toleranceDeg = 1e-2f);

namespace math {
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
[[nodiscard]] inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace math

}  // namespace engine

#pragma once
// Quaternion: a single-precision rotation (x, y, z, w). == is approximate (dot above 0.999999).
// Euler angles are degrees applied Z, then X, then Y. Value type; any thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/share/maths/vector.h"

namespace net {

struct Matrix4x4;

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static constexpr float kEpsilon = 0.000001f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Rotation of `angle` degrees about `axis`.
  Quaternion(float angle, const Vector3& axis);
  // Rotation whose local axes are the three given (right, up, forward).
  Quaternion(const Vector3& xAxis, const Vector3& yAxis, const Vector3& zAxis);
  // Yaw about y, pitch about x, roll about z, in radians.
  Quaternion(float yaw, float pitch, float roll);

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // 0 = x … 3 = w; any other index throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;
  void Set(float newX, float newY, float newZ, float newW) { x = newX, y = newY, z = newZ, w = newW; }

  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  void Normalize();
  [[nodiscard]] Quaternion normalized() const;
  static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
  static Quaternion Inverse(const Quaternion& q);
  static Quaternion Conjugate(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  static Quaternion Negate(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }
  static Quaternion Sub(const Quaternion& a, const Quaternion& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
  }
  static Quaternion Multiply(const Quaternion& a, const Quaternion& b);
  static Quaternion Multiply(const Quaternion& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // `angle` in radians.
  static Quaternion CreateFromAxisAngle(const Vector3& axis, float angle);
  // Radians.
  static Quaternion CreateFromYawPitchRoll(float yaw, float pitch, float roll);
  static Quaternion CreateFromRotationMatrix(const Matrix4x4& m);
  // Degrees.
  static Quaternion AngleAxis(float angle, const Vector3& axis);
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
  // Rotates `v` by `q`.
  static Vector3 Rotate(const Quaternion& q, const Vector3& v);
  // Euler angles in degrees, each in [0, 360).
  [[nodiscard]] Vector3 eulerAngles() const;
  static Vector3 ToEuler(const Quaternion& q) { return q.eulerAngles(); }
  [[nodiscard]] Matrix4x4 ToMatrix() const;
  void ToAngleAxis(float& angle, Vector3& axis) const;

  [[nodiscard]] bool Equals(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  [[nodiscard]] std::int32_t GetHashCode() const;
  // "({0:F1}, {1:F1}, {2:F1}, {3:F1})"; with a format, that format for each component.
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToString(std::string_view format) const;
};

Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& q, const Vector3& v);
bool operator==(const Quaternion& a, const Quaternion& b);

}  // namespace net

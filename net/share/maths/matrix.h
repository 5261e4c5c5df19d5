#pragma once
// Matrix3x3 (nine floats, column-major) and Matrix4x4 (m<row><column>, column-major fields) for
// column vectors: M * v. Matrix4Utils extracts position, rotation and scale. Value types.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/share/maths/quaternion.h"
#include "net/share/maths/vector.h"

namespace net {

struct Matrix3x3 {
  // Element (row, column) is Data[row + 3 * column].
  std::array<float, 9> Data{};

  constexpr Matrix3x3() = default;
  // Values in row order: m00, m01, m02, m10, …
  Matrix3x3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);

  static Matrix3x3 identity() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

  void SetZero() { Data.fill(0.0f); }
  // Row and column from 0 to 2; others throw std::out_of_range.
  [[nodiscard]] float Get(int row, int column) const;
  void Set(int row, int column, float value);
  // Columns become the three axes.
  void SetOrthoNormalBasis(const Vector3& inX, const Vector3& inY, const Vector3& inZ);
  [[nodiscard]] float GetDeterminant() const;
  // Rotation that turns forward (0, 0, 1) into `viewVec` with `upVec` up; false when `viewVec`
  // is zero (the matrix is then the identity).
  static bool LookRotationToMatrix(const Vector3& viewVec, const Vector3& upVec, Matrix3x3& m);

  friend bool operator==(const Matrix3x3& a, const Matrix3x3& b) { return a.Data == b.Data; }
};

struct Matrix4x4 {
  float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
  float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
  float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
  float m03 = 0, m13 = 0, m23 = 0, m33 = 0;

  constexpr Matrix4x4() = default;
  // Four columns.
  Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3);

  static Matrix4x4 zero() { return {}; }
  static Matrix4x4 identity();

  // Row and column 0 to 3 / index 0 to 15 (column-major); others throw std::out_of_range.
  float& operator()(int row, int column);
  float operator()(int row, int column) const;
  float& operator[](int index);
  float operator[](int index) const;
  [[nodiscard]] Vector4 GetColumn(int index) const;
  [[nodiscard]] Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);

  [[nodiscard]] Vector3 MultiplyPoint(const Vector3& point) const;
  [[nodiscard]] Vector3 MultiplyPoint3x4(const Vector3& point) const;
  [[nodiscard]] Vector3 MultiplyVector(const Vector3& vector) const;

  static Matrix4x4 Scale(const Vector3& scale);
  static Matrix4x4 Translate(const Vector3& offset);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  [[nodiscard]] Matrix4x4 inverse() const;
  [[nodiscard]] Matrix4x4 transpose() const { return Transpose(*this); }
  [[nodiscard]] bool isIdentity() const;
  [[nodiscard]] float determinant() const { return Determinant(*this); }
  // Direction properties: the first three columns as directions.
  [[nodiscard]] Vector3 right() const { return {m00, m10, m20}; }
  [[nodiscard]] Vector3 up() const { return {m01, m11, m21}; }
  [[nodiscard]] Vector3 forward() const { return {m02, m12, m22}; }
  [[nodiscard]] Vector3 left() const { return -right(); }
  [[nodiscard]] Vector3 down() const { return -up(); }
  [[nodiscard]] Vector3 backward() const { return -forward(); }
  [[nodiscard]] Vector3 translation() const { return {m03, m13, m23}; }

  static Matrix4x4 CreateTranslation(const Vector3& position) { return Translate(position); }
  static Matrix4x4 CreateScale(const Vector3& scale) { return Scale(scale); }
  static Matrix4x4 CreateScale(float scale) { return Scale({scale, scale, scale}); }
  // Symmetric orthographic projection to the clip cube -1..1 (z from near to far).
  static Matrix4x4 CreateOrthographic(float width, float height, float zNear, float zFar);
  // View matrix of a camera at `cameraPosition` looking at `cameraTarget`.
  static Matrix4x4 CreateLookAt(const Vector3& cameraPosition, const Vector3& cameraTarget, const Vector3& cameraUp);
  static Matrix4x4 CreateFromQuaternion(const Quaternion& q) { return Rotate(q); }
  // Radians.
  static Matrix4x4 CreateFromYawPitchRoll(float yaw, float pitch, float roll);
  static Matrix4x4 CreateRotationX(float radians);
  static Matrix4x4 CreateRotationY(float radians);
  static Matrix4x4 CreateRotationZ(float radians);
  static Matrix4x4 CreateFromAxisAngle(const Vector3& axis, float radians);
  // Splits a TRS matrix; false when a scale is zero (rotation is then the identity).
  [[nodiscard]] bool Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const;
  static Matrix4x4 Transpose(const Matrix4x4& m);
  static float Determinant(const Matrix4x4& m);
  // False, leaving `result` all zero, when `m` is singular.
  static bool Invert(const Matrix4x4& m, Matrix4x4& result);
  static Matrix4x4 Add(const Matrix4x4& a, const Matrix4x4& b);
  static Matrix4x4 Sub(const Matrix4x4& a, const Matrix4x4& b);
  static Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b);
  static Matrix4x4 Multiply(const Matrix4x4& a, float s);
  static Vector4 TransformVector4(const Matrix4x4& m, const Vector4& v);
  static Vector3 TransformPosition(const Matrix4x4& m, const Vector3& v) { return m.MultiplyPoint3x4(v); }
  static Vector3 TransformDirection(const Matrix4x4& m, const Vector3& v) { return m.MultiplyVector(v); }

  [[nodiscard]] bool Equals(const Matrix4x4& o) const;
  [[nodiscard]] std::int32_t GetHashCode() const;
  // Four lines, row by row, of four tab-separated values with five decimals.
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToString(std::string_view format) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, const Vector4& v);
// Exact, element by element.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

struct Matrix4Utils {
  // The identity with its translation column set to `position`.
  static Matrix4x4 GetPosition(const Vector3& position);
  // As above; `matrix` is not used.
  static Matrix4x4 GetPosition(const Matrix4x4& matrix, const Vector3& position);
  // The translation column; a component that is not a number reads 0.
  static Vector3 GetPosition(const Matrix4x4& matrix);
  // From the diagonal; all zero when a component is not finite.
  static Quaternion GetRotation(const Matrix4x4& matrix);
  // Lengths of the rows (m00, m01, m02), (m10, m11, m12), (m20, m21, m22).
  static Vector3 GetScale(const Matrix4x4& matrix);
};

}  // namespace net

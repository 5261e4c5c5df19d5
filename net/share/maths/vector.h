/*
 * Does component-wise arithmetic, products, lengths and interpolation on vectors of two, three and
 * four floats; an object has no state beyond its components. Simple arithmetic is inline, while
 * work such as roots, angles and index checks is only declared here. Static functions return a new
 * vector, and many have a twin that writes the same result through a last reference argument; void
 * members such as Set and Normalize change the object itself. A shorter vector widens implicitly
 * with zeros, but narrowing must be written out, so a mixed expression cannot drop a component
 * silently.
 */
#pragma once
// Vector2, Vector3, Vector4: plain single-precision vectors that travel in messages and are
// computed on a server without a game engine. Value types; any thread.
//
// == is approximate (Vector2/Vector4: squared distance below 9.9999994e-11; Vector3: below 0.03),
// Equals is exact.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/share/maths/mathf.h"

namespace net {

// Declared early because Vector2 has a constructor taking a Vector3. Vector3 is still incomplete
// at that point, so that constructor cannot have its body inside Vector2.
struct Vector3;
struct Vector4;

// Hash of a float's bits, shared by the vector types.
[[nodiscard]] std::int32_t FloatHash(float f);

// Default construction gives (0, 0) through the member initialisers, so a fresh vector never holds
// indeterminate values.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  // Explicit because three components do not fit in two. The opposite direction, Vector2 to
  // Vector3, is implicit.
  explicit Vector2(const Vector3& v);

  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 down() { return {0, -1}; }
  static constexpr Vector2 left() { return {-1, 0}; }
  static constexpr Vector2 right() { return {1, 0}; }
  // Equals treats two of these as equal, but subtracting one from the other gives NaN in both
  // components, so test for them with Equals rather than through a distance.
  static constexpr Vector2 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector2 negativeInfinity() { return {Mathf::NegativeInfinity, Mathf::NegativeInfinity}; }

  // 0 = x, 1 = y; any other index throws std::out_of_range.
  float& operator[](int index);
  // Returns a copy, so a component of a const vector can be read by index but not assigned.
  float operator[](int index) const;
  void Set(float newX, float newY) { x = newX, y = newY; }

  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  // Multiplies matching components: (2, 3) scaled by (4, 5) gives (8, 15).
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  // Each component reads only its own counterpart, so a vector may be scaled by itself: (2, 3)
  // becomes (4, 9).
  void Scale(const Vector2& s) { x *= s.x, y *= s.y; }
  // Changes this vector, whereas normalized() is const and returns the result. The static
  // Normalize forms go through normalized(), so its handling of very short vectors is theirs too.
  void Normalize();
  [[nodiscard]] Vector2 normalized() const;
  static Vector2 Normalize(const Vector2& v) { return v.normalized(); }
  // Zero for perpendicular vectors and negative when they point more than 90 degrees apart. For
  // (1, 2) and (3, 4) it is 3 + 8 = 11.
  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  [[nodiscard]] float magnitude() const;
  // Needs no square root, so range checks can compare it with the squared limit: (3, 4) gives 25,
  // which is within a range of 6 because 25 is below 36. Components beyond roughly 1.8e19 overflow
  // the square to infinity.
  [[nodiscard]] float sqrMagnitude() const { return x * x + y * y; }
  // A second name for magnitude(), so both give the same value; LengthSquared() likewise forwards
  // to sqrMagnitude().
  [[nodiscard]] float Length() const { return magnitude(); }
  [[nodiscard]] float LengthSquared() const { return sqrMagnitude(); }
  static float Distance(const Vector2& a, const Vector2& b);
  static float DistanceSquared(const Vector2& a, const Vector2& b);
  static Vector2 Min(const Vector2& a, const Vector2& b);
  static Vector2 Max(const Vector2& a, const Vector2& b);
  static Vector2 Clamp(const Vector2& v, const Vector2& min, const Vector2& max);
  static Vector2 SmoothStep(const Vector2& a, const Vector2& b, float t);
  static Vector2 Negate(const Vector2& v) { return {-v.x, -v.y}; }
  static Vector2 Add(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
  static Vector2 Sub(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
  // Component by component, the same as Scale; for a single number use Dot.
  static Vector2 Multiply(const Vector2& a, const Vector2& b) { return Scale(a, b); }
  static Vector2 Multiply(const Vector2& a, float d) { return {a.x * d, a.y * d}; }
  // Zero divisors are not checked. With IEEE floats a non-zero component over zero becomes an
  // infinity, and zero over zero becomes NaN, which then spreads through later arithmetic.
  static Vector2 Divide(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
  // Divides each component directly rather than multiplying by 1/d, which could round differently.
  static Vector2 Divide(const Vector2& a, float d) { return {a.x / d, a.y / d}; }
  // This and the following out-parameter forms compute the whole value before assigning it, so
  // `result` may be the same object as an input, as in Add(v, w, v).
  static void Add(const Vector2& a, const Vector2& b, Vector2& result) { result = Add(a, b); }
  static void Sub(const Vector2& a, const Vector2& b, Vector2& result) { result = Sub(a, b); }
  static void Multiply(const Vector2& a, float d, Vector2& result) { result = Multiply(a, d); }
  static void Divide(const Vector2& a, float d, Vector2& result) { result = Divide(a, d); }
  static void Lerp(const Vector2& a, const Vector2& b, float t, Vector2& result) { result = Lerp(a, b, t); }
  // Differs from the two-argument Dot only in where the value goes; `result` may even be a
  // component of an input, since it is written last.
  static void Dot(const Vector2& a, const Vector2& b, float& result) { result = Dot(a, b); }
  static void Distance(const Vector2& a, const Vector2& b, float& result) { result = Distance(a, b); }
  static void Normalize(const Vector2& v, Vector2& result) { result = v.normalized(); }
  static Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
  // A quarter turn counter-clockwise with x right and y up: (1, 0) becomes (0, 1). The length is
  // kept, and the dot product with the input is zero.
  static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  // Degrees, 0 for a zero vector.
  static float Angle(const Vector2& from, const Vector2& to);
  // Normalises both arguments in place and writes the angle in degrees into `result`.
  static void Angle(Vector2& from, Vector2& to, float& result);
  static float SignedAngle(const Vector2& from, const Vector2& to);
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
  // `currentVelocity` is a non-const reference, so the caller owns that state and needs one
  // variable for each value being smoothed. The time step has no default and must be passed in, as
  // there is no engine clock to read.
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  // No tolerance: (1, 2) and (1.000001, 2) differ here although == accepts them. A vector with a
  // NaN component is not equal even to itself, while 0 and -0 are equal.
  [[nodiscard]] bool Equals(const Vector2& o) const { return x == o.x && y == o.y; }
  // Two vectors that == accepts may still hash differently, because == tolerates small differences
  // in the components. Do not rely on == and this hash agreeing.
  [[nodiscard]] std::int32_t GetHashCode() const;
  // "({0:F1}, {1:F1})"; with a format, that format for each component.
  [[nodiscard]] std::string ToString() const;
  // The view is not an owning string, so the characters behind `format` must stay alive for the
  // whole call.
  [[nodiscard]] std::string ToString(std::string_view format) const;
};

Vector2 operator+(const Vector2& a, const Vector2& b);
Vector2 operator-(const Vector2& a, const Vector2& b);
// Yields a vector, so this is not the dot product; call Dot for that.
Vector2 operator*(const Vector2& a, const Vector2& b);
Vector2 operator/(const Vector2& a, const Vector2& b);
Vector2 operator-(const Vector2& a);
Vector2 operator*(const Vector2& a, float d);
// Lets the scalar stand on the left, so both 2 * v and v * 2 compile.
Vector2 operator*(float d, const Vector2& a);
Vector2 operator/(const Vector2& a, float d);
// Being approximate, this is not transitive. With y = 0, x values 0 and 0.000008 match, and so do
// 0.000008 and 0.000016, but 0 and 0.000016 do not: their squared distance is 2.56e-10. In C++20,
// != is derived from this operator and is approximate as well.
bool operator==(const Vector2& a, const Vector2& b);
// The left side is a non-const reference, so it must be a modifiable variable; a temporary such as
// the result of normalized() does not compile there.
Vector2& operator+=(Vector2& a, const Vector2& b);
Vector2& operator-=(Vector2& a, const Vector2& b);
Vector2& operator*=(Vector2& a, float d);
Vector2& operator/=(Vector2& a, float d);

// Layout and naming follow Vector2, with z added. What needs a third dimension, such as Cross and
// the plane projections, exists only here.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static constexpr float kEpsilon = 0.00001f;
  static constexpr float kEpsilonNormalSqrt = 1e-15f;
  // One over the square root of two, rounded to a float; its square is about 0.5.
  static constexpr float k1OverSqrt2 = 0.707106829f;
  // Holds the same value as kEpsilon but is written out separately, so changing one does not
  // change the other.
  static constexpr float epsilon = 0.00001f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // z keeps its initialiser and is 0.
  constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
  // Implicit, so a Vector2 can be passed where a Vector3 is expected, and adding a Vector2 to a
  // Vector3 gives a Vector3 with z taken as 0 for the first. Unlike the constructors from floats
  // it is not constexpr, so it cannot be used in constant expressions.
  Vector3(const Vector2& v) : x(v.x), y(v.y) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  // Positive z is forward, which matches Cross: right() crossed with up() gives (0, 0, 1).
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  // The same direction as forward(), under a shorter name.
  static constexpr Vector3 fwd() { return {0, 0, 1}; }
  static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector3 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // 0 = x, 1 = y, 2 = z; any other index throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;
  void Set(float newX, float newY, float newZ) { x = newX, y = newY, z = newZ; }

  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  void Scale(const Vector3& s) { x *= s.x, y *= s.y, z *= s.z; }
  void Normalize();
  [[nodiscard]] Vector3 normalized() const;
  static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The result is perpendicular to both inputs, and zero when they are parallel or either is zero.
  // Order matters: swapping the arguments flips the sign, so Cross(right, up) is (0, 0, 1) but
  // Cross(up, right) is (0, 0, -1).
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  [[nodiscard]] float magnitude() const;
  // Prefer this when only comparing lengths: (1, 2, 2) gives 9, so it is longer than 2 because 9
  // exceeds 4.
  [[nodiscard]] float sqrMagnitude() const { return x * x + y * y + z * z; }
  [[nodiscard]] float Length() const { return magnitude(); }
  [[nodiscard]] float LengthSquared() const { return sqrMagnitude(); }
  static float Magnitude(const Vector3& v) { return v.magnitude(); }
  static float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
  static float Distance(const Vector3& a, const Vector3& b);
  static float DistanceSquared(const Vector3& a, const Vector3& b);
  static Vector3 Min(const Vector3& a, const Vector3& b);
  static Vector3 Max(const Vector3& a, const Vector3& b);
  static Vector3 Clamp(const Vector3& v, const Vector3& min, const Vector3& max);
  static Vector3 SmoothStep(const Vector3& a, const Vector3& b, float t);
  static Vector3 Negate(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
  static Vector3 Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  static Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  static Vector3 Multiply(const Vector3& a, const Vector3& b) { return Scale(a, b); }
  static Vector3 Multiply(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  static Vector3 Divide(const Vector3& a, const Vector3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
  static Vector3 Divide(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  static void Add(const Vector3& a, const Vector3& b, Vector3& result) { result = Add(a, b); }
  static void Sub(const Vector3& a, const Vector3& b, Vector3& result) { result = Sub(a, b); }
  static void Multiply(const Vector3& a, float d, Vector3& result) { result = Multiply(a, d); }
  static void Divide(const Vector3& a, float d, Vector3& result) { result = Divide(a, d); }
  static void Lerp(const Vector3& a, const Vector3& b, float t, Vector3& result) { result = Lerp(a, b, t); }
  static void Dot(const Vector3& a, const Vector3& b, float& result) { result = Dot(a, b); }
  // `result` may be one of the inputs. That depends on the value form finishing first, since each
  // output component reads the other two components of both vectors.
  static void Cross(const Vector3& a, const Vector3& b, Vector3& result) { result = Cross(a, b); }
  static void Distance(const Vector3& a, const Vector3& b, float& result) { result = Distance(a, b); }
  static void Normalize(const Vector3& v, Vector3& result) { result = v.normalized(); }
  static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  // Degrees, 0 when either vector is zero.
  static float Angle(const Vector3& from, const Vector3& to);
  // Normalises both arguments in place and writes the angle in degrees into `result`.
  static void Angle(Vector3& from, Vector3& to, float& result);
  // In three dimensions a turn has no sign by itself, so the caller supplies `axis` to define it;
  // the Vector2 version needs none.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // Radians.
  static float AngleBetween(const Vector3& from, const Vector3& to);
  // `fromThat` projected on the plane whose normal is `excludeThis`.
  static Vector3 Exclude(const Vector3& excludeThis, const Vector3& fromThat);
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
  // Both arguments are non-const references and are rewritten in place, so pass copies when the
  // originals are still needed.
  static void OrthoNormalize(Vector3& normal, Vector3& tangent);
  static void OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal);
  // Each value is followed by its own tangent. All four share one type, so passing both values
  // first and then both tangents would compile and give a different curve.
  static Vector3 Hermite(const Vector3& value1, const Vector3& tangent1, const Vector3& value2, const Vector3& tangent2,
                         float amount);
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);

  // Use this to detect small changes, because == on Vector3 is far coarser than on the other two
  // types.
  [[nodiscard]] bool Equals(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
  [[nodiscard]] std::int32_t GetHashCode() const;
  // "({0:F1}, {1:F1}, {2:F1})"; with a format, that format for each component.
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToString(std::string_view format) const;
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& a, const Vector3& b);
Vector3 operator/(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a);
Vector3 operator*(const Vector3& a, float d);
Vector3 operator*(float d, const Vector3& a);
Vector3 operator/(const Vector3& a, float d);
// Points 0.01 apart along one axis count as equal here, while Vector2 and Vector4 tell them apart.
// A check for "has it moved" through this operator therefore ignores small steps.
bool operator==(const Vector3& a, const Vector3& b);
Vector3& operator+=(Vector3& a, const Vector3& b);
Vector3& operator-=(Vector3& a, const Vector3& b);
Vector3& operator*=(Vector3& a, float d);
Vector3& operator/=(Vector3& a, float d);

// Lengths and products treat w as an ordinary fourth component, not as a homogeneous divisor.
struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static constexpr float kEpsilon = 0.00001f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // w stays 0, not 1, here and in the conversions from shorter vectors; code that needs another w
  // must set it.
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_) {}
  Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}
  // Needed next to the Vector3 constructor because C++ applies at most one user-defined conversion
  // implicitly, so a Vector2 could not reach Vector4 by way of Vector3.
  Vector4(const Vector2& v) : x(v.x), y(v.y) {}
  // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3). Explicit
  // because information is lost.
  explicit operator Vector3() const { return {x, y, z}; }
  explicit operator Vector2() const { return {x, y}; }

  static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
  static constexpr Vector4 one() { return {1, 1, 1, 1}; }
  static constexpr Vector4 positiveInfinity() {
    return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  }
  static constexpr Vector4 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // 0 = x … 3 = w; any other index throws std::out_of_range.
  float& operator[](int index);
  float operator[](int index) const;
  void Set(float newX, float newY, float newZ, float newW) { x = newX, y = newY, z = newZ, w = newW; }

  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
  static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  void Scale(const Vector4& s) { x *= s.x, y *= s.y, z *= s.z, w *= s.w; }
  void Normalize();
  [[nodiscard]] Vector4 normalized() const;
  static Vector4 Normalize(const Vector4& v) { return v.normalized(); }
  static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  [[nodiscard]] float magnitude() const;
  // Includes w: (1, 2, 3, 4) gives 1 + 4 + 9 + 16 = 30, while the same vector cut to Vector3 gives
  // 14.
  [[nodiscard]] float sqrMagnitude() const { return Dot(*this, *this); }
  [[nodiscard]] float Length() const { return magnitude(); }
  [[nodiscard]] float LengthSquared() const { return sqrMagnitude(); }
  static float Distance(const Vector4& a, const Vector4& b);
  static float DistanceSquared(const Vector4& a, const Vector4& b);
  static Vector4 Min(const Vector4& a, const Vector4& b);
  static Vector4 Max(const Vector4& a, const Vector4& b);
  static Vector4 Clamp(const Vector4& v, const Vector4& min, const Vector4& max);
  static Vector4 SmoothStep(const Vector4& a, const Vector4& b, float t);
  static Vector4 Negate(const Vector4& v) { return {-v.x, -v.y, -v.z, -v.w}; }
  static Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
  static Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
  static Vector4 Multiply(const Vector4& a, const Vector4& b) { return Scale(a, b); }
  static Vector4 Multiply(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
  static Vector4 Divide(const Vector4& a, const Vector4& b) { return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w}; }
  static Vector4 Divide(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
  // As with the shorter vectors, the sum is complete before it is stored, so `result` may alias an
  // input.
  static void Add(const Vector4& a, const Vector4& b, Vector4& result) { result = Add(a, b); }
  static void Sub(const Vector4& a, const Vector4& b, Vector4& result) { result = Sub(a, b); }
  static void Multiply(const Vector4& a, float d, Vector4& result) { result = Multiply(a, d); }
  static void Divide(const Vector4& a, float d, Vector4& result) { result = Divide(a, d); }
  static void Lerp(const Vector4& a, const Vector4& b, float t, Vector4& result) { result = Lerp(a, b, t); }
  static void Dot(const Vector4& a, const Vector4& b, float& result) { result = Dot(a, b); }
  static void Normalize(const Vector4& v, Vector4& result) { result = v.normalized(); }
  static Vector4 Project(const Vector4& a, const Vector4& b);
  // Arguments alternate value and tangent, in the same order as the Vector3 version.
  static Vector4 Hermite(const Vector4& value1, const Vector4& tangent1, const Vector4& value2, const Vector4& tangent2,
                         float amount);

  [[nodiscard]] bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  [[nodiscard]] std::int32_t GetHashCode() const;
  // "({0:F1}, {1:F1}, {2:F1}, {3:F1})"; with a format, that format for each component.
  [[nodiscard]] std::string ToString() const;
  [[nodiscard]] std::string ToString(std::string_view format) const;
};

// Vector4 has fewer operators than the others: no vector-by-vector * or /, and no compound
// assignment. Use Multiply, Divide or Scale, or write v = v + d.
Vector4 operator+(const Vector4& a, const Vector4& b);
Vector4 operator-(const Vector4& a, const Vector4& b);
Vector4 operator-(const Vector4& a);
Vector4 operator*(const Vector4& a, float d);
Vector4 operator*(float d, const Vector4& a);
Vector4 operator/(const Vector4& a, float d);
// Uses the tight Vector2 limit, so converting both sides to Vector3 before comparing makes the
// test looser as well as ignoring w.
bool operator==(const Vector4& a, const Vector4& b);

}  // namespace net

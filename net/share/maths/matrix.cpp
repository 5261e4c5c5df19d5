/*
 * Builds, combines, inverts and takes apart 3x3 and 4x4 matrices that act on column vectors, with
 * the translation in the fourth column. Elements are numbered column by column, and the
 * constructors, the index operators and Invert all depend on that order. The factories produce
 * single transforms that operator* chains, the right-hand one acting first, and Decompose splits
 * such a chain again. Matrix4Utils reads or writes single parts of a transform. Bad indices throw,
 * while singular input is reported through a false result and a fixed fallback value.
 */
#include "net/share/maths/matrix.h"

#include <cmath>
#include <stdexcept>

#include "net/share/maths/format.h"

namespace net {
namespace {

void CheckIndex(int index, int size, const char* what) {
  if (index < 0 || index >= size) throw std::out_of_range(what);
}

bool NotFinite(float f) { return !std::isfinite(f); }

}  // namespace

// ---- Matrix3x3 ----

Matrix3x3::Matrix3x3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
    : Data{m00, m10, m20, m01, m11, m21, m02, m12, m22} {}

// Row and column are checked separately because the combined index could be valid for a bad pair.
// Element (0, 1) is Data[3], the start of the second column.
float Matrix3x3::Get(int row, int column) const {
  CheckIndex(row, 3, "Invalid matrix row!");
  CheckIndex(column, 3, "Invalid matrix column!");
  return Data[static_cast<std::size_t>(row + column * 3)];
}

void Matrix3x3::Set(int row, int column, float value) {
  CheckIndex(row, 3, "Invalid matrix row!");
  CheckIndex(column, 3, "Invalid matrix column!");
  Data[static_cast<std::size_t>(row + column * 3)] = value;
}

// The axes become the columns, so the matrix maps (1,0,0) to `inX`. They are stored as given,
// without normalizing.
void Matrix3x3::SetOrthoNormalBasis(const Vector3& inX, const Vector3& inY, const Vector3& inZ) {
  Data = {inX.x, inX.y, inX.z, inY.x, inY.y, inY.z, inZ.x, inZ.y, inZ.z};
}

// Expands along the first row.
float Matrix3x3::GetDeterminant() const {
  const float a = Get(0, 0), b = Get(0, 1), c = Get(0, 2);
  const float d = Get(1, 0), e = Get(1, 1), f = Get(1, 2);
  const float g = Get(2, 0), h = Get(2, 1), i = Get(2, 2);
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Builds a rotation whose third column is the view direction and whose second leans towards
// `upVec`. Without a usable view direction `m` becomes the identity and the result is false.
bool Matrix3x3::LookRotationToMatrix(const Vector3& viewVec, const Vector3& upVec, Matrix3x3& m) {
  const Vector3 z = viewVec.normalized();
  if (z.sqrMagnitude() == 0.0f) {
    m = identity();
    return false;
  }
  Vector3 x = Vector3::Cross(upVec, z).normalized();
  if (x.sqrMagnitude() == 0.0f) {
    // `upVec` is parallel to the view: take any perpendicular.
    Vector3 n = z, t = Vector3::up();
    Vector3::OrthoNormalize(n, t);
    x = Vector3::Cross(t, z).normalized();
  }
  // `z` and `x` are perpendicular unit vectors, so their cross product already has length 1. The
  // order z, x keeps the determinant at +1.
  const Vector3 y = Vector3::Cross(z, x);
  m.SetOrthoNormalBasis(x, y, z);
  return true;
}

// ---- Matrix4x4 ----

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
    : m00(c0.x),
      m10(c0.y),
      m20(c0.z),
      m30(c0.w),
      m01(c1.x),
      m11(c1.y),
      m21(c1.z),
      m31(c1.w),
      m02(c2.x),
      m12(c2.y),
      m22(c2.z),
      m32(c2.w),
      m03(c3.x),
      m13(c3.y),
      m23(c3.z),
      m33(c3.w) {}

Matrix4x4 Matrix4x4::identity() { return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}; }

float& Matrix4x4::operator[](int index) {
  CheckIndex(index, 16, "Invalid matrix index!");
  // The elements are separate fields, so a table of pointers in column order does the lookup:
  // index 12 is m03, the x translation. The order must match row + column * 4 in operator() and
  // the formulas in Invert.
  float* fields[16] = {&m00, &m10, &m20, &m30, &m01, &m11, &m21, &m31, &m02, &m12, &m22, &m32, &m03, &m13, &m23, &m33};
  return *fields[index];
}
// Reuses the checked lookup above; the cast is harmless on a const matrix because the element is
// only read.
float Matrix4x4::operator[](int index) const { return const_cast<Matrix4x4&>(*this)[index]; }

float& Matrix4x4::operator()(int row, int column) {
  // Row 5 of column 0 would otherwise pass as index 5 and silently address m11.
  CheckIndex(row, 4, "Invalid matrix row!");
  CheckIndex(column, 4, "Invalid matrix column!");
  return (*this)[row + column * 4];
}
float Matrix4x4::operator()(int row, int column) const { return const_cast<Matrix4x4&>(*this)(row, column); }

Vector4 Matrix4x4::GetColumn(int i) const { return {(*this)(0, i), (*this)(1, i), (*this)(2, i), (*this)(3, i)}; }
Vector4 Matrix4x4::GetRow(int i) const { return {(*this)(i, 0), (*this)(i, 1), (*this)(i, 2), (*this)(i, 3)}; }
void Matrix4x4::SetColumn(int i, const Vector4& c) {
  (*this)(0, i) = c.x, (*this)(1, i) = c.y, (*this)(2, i) = c.z, (*this)(3, i) = c.w;
}
void Matrix4x4::SetRow(int i, const Vector4& r) {
  (*this)(i, 0) = r.x, (*this)(i, 1) = r.y, (*this)(i, 2) = r.z, (*this)(i, 3) = r.w;
}

// Treats the point as having w = 1 and divides by the resulting w, as projections need. If that w
// is 0 the components become infinite or NaN.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  Vector3 r{m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
  const float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
  const float inv = 1.0f / w;
  return {r.x * inv, r.y * inv, r.z * inv};
}
// Leaves out the last row and the division, so it agrees with MultiplyPoint only where the last
// row is (0, 0, 0, 1).
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
          m20 * p.x + m21 * p.y + m22 * p.z + m23};
}
// Directions ignore the fourth column, so translation does not move them.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
  // Only the diagonal is written; the other elements must start at zero in a default Matrix4x4.
  // Rotate and CreateOrthographic depend on this too.
  Matrix4x4 m;
  m.m00 = s.x, m.m11 = s.y, m.m22 = s.z, m.m33 = 1.0f;
  return m;
}
Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 m = identity();
  m.m03 = v.x, m.m13 = v.y, m.m23 = v.z;
  return m;
}
// Expects a unit quaternion; another length would distort the result. The doubled components save
// repeated factors of 2. For a quarter turn about z, z = w = 0.7071, so zz = wz = 1, m00 = 0 and
// m10 = 1: the x axis goes to y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  const float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
  const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
  const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
  const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  Matrix4x4 m;
  m.m00 = 1.0f - (yy + zz), m.m10 = xy + wz, m.m20 = xz - wy;
  m.m01 = xy - wz, m.m11 = 1.0f - (xx + zz), m.m21 = yz + wx;
  m.m02 = xz + wy, m.m12 = yz - wx, m.m22 = 1.0f - (xx + yy);
  m.m33 = 1.0f;
  return m;
}
Matrix4x4 Matrix4x4::TRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
  // Scale acts first, then rotation, then translation. With scale 2, no rotation and p = (10,0,0),
  // the point (1,0,0) lands at (12,0,0).
  return Translate(p) * Rotate(q) * Scale(s);
}

// Drops the success flag, so a singular matrix shows up as the zero matrix; call Invert where the
// difference matters.
Matrix4x4 Matrix4x4::inverse() const {
  Matrix4x4 r;
  Invert(*this, r);
  return r;
}

// Exact comparison: a product that should cancel out can miss it by a rounding error.
bool Matrix4x4::isIdentity() const { return Equals(identity()); }

// Maps the box centred on the z axis to -1..1, looking down negative z. With zNear = 1 and zFar =
// 3, m22 = -1 and m23 = -2, so z = -1 gives -1 and z = -3 gives 1. Width, height and depth must
// not be 0.
Matrix4x4 Matrix4x4::CreateOrthographic(float width, float height, float zNear, float zFar) {
  Matrix4x4 m;
  m.m00 = 2.0f / width;
  m.m11 = 2.0f / height;
  m.m22 = -2.0f / (zFar - zNear);
  m.m23 = -(zFar + zNear) / (zFar - zNear);
  m.m33 = 1.0f;
  return m;
}

// Produces a view matrix: the axes fill the rows, which inverts the rotation, and the dot products
// bring `pos` to the origin. The z axis points from the target back to `pos`, so the target lies
// on negative z. `up` must not be parallel to that axis, and `pos` must differ from `target`.
Matrix4x4 Matrix4x4::CreateLookAt(const Vector3& pos, const Vector3& target, const Vector3& up) {
  const Vector3 zaxis = (pos - target).normalized();
  const Vector3 xaxis = Vector3::Cross(up, zaxis).normalized();
  const Vector3 yaxis = Vector3::Cross(zaxis, xaxis);
  Matrix4x4 m = identity();
  m.m00 = xaxis.x, m.m01 = xaxis.y, m.m02 = xaxis.z, m.m03 = -Vector3::Dot(xaxis, pos);
  m.m10 = yaxis.x, m.m11 = yaxis.y, m.m12 = yaxis.z, m.m13 = -Vector3::Dot(yaxis, pos);
  m.m20 = zaxis.x, m.m21 = zaxis.y, m.m22 = zaxis.z, m.m23 = -Vector3::Dot(zaxis, pos);
  return m;
}

Matrix4x4 Matrix4x4::CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
  return Rotate(Quaternion::CreateFromYawPitchRoll(yaw, pitch, roll));
}
// Angle in radians; a positive one turns +y towards +z.
Matrix4x4 Matrix4x4::CreateRotationX(float r) {
  Matrix4x4 m = identity();
  const float c = std::cos(r), s = std::sin(r);
  m.m11 = c, m.m12 = -s, m.m21 = s, m.m22 = c;
  return m;
}
// A positive angle turns +z towards +x, which is why the sine signs are swapped compared with the
// X and Z versions.
Matrix4x4 Matrix4x4::CreateRotationY(float r) {
  Matrix4x4 m = identity();
  const float c = std::cos(r), s = std::sin(r);
  m.m00 = c, m.m02 = s, m.m20 = -s, m.m22 = c;
  return m;
}
// A positive angle turns +x towards +y.
Matrix4x4 Matrix4x4::CreateRotationZ(float r) {
  Matrix4x4 m = identity();
  const float c = std::cos(r), s = std::sin(r);
  m.m00 = c, m.m01 = -s, m.m10 = s, m.m11 = c;
  return m;
}
Matrix4x4 Matrix4x4::CreateFromAxisAngle(const Vector3& axis, float radians) {
  return Rotate(Quaternion::CreateFromAxisAngle(axis, radians));
}

// Reads the scale as the column lengths, so it expects a matrix without shear. Translation and
// scale are filled in even when the result is false.
bool Matrix4x4::Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const {
  translation = {m03, m13, m23};
  const Vector3 c0{m00, m10, m20}, c1{m01, m11, m21}, c2{m02, m12, m22};
  scale = {c0.magnitude(), c1.magnitude(), c2.magnitude()};
  // Lengths lose the sign, and a rotation cannot mirror, so a mirrored matrix gets its minus on x
  // whichever axis was flipped. Scale(1,-2,3) comes back as (-1,2,3) with a half turn about z,
  // which gives the same matrix.
  if (determinant() < 0.0f) scale.x = -scale.x;
  // A flattened axis has no direction left, and dividing by it below would give NaN.
  if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
    rotation = Quaternion::identity();
    return false;
  }
  const Vector3 x = c0 / scale.x, y = c1 / scale.y, z = c2 / scale.z;
  rotation = Quaternion(x, y, z);
  return true;
}

// The constructor takes columns, so passing the rows swaps the two.
Matrix4x4 Matrix4x4::Transpose(const Matrix4x4& m) { return {m.GetRow(0), m.GetRow(1), m.GetRow(2), m.GetRow(3)}; }

float Matrix4x4::Determinant(const Matrix4x4& m) {
  const float a = m.m00, b = m.m01, c = m.m02, d = m.m03;
  const float e = m.m10, f = m.m11, g = m.m12, h = m.m13;
  const float i = m.m20, j = m.m21, k = m.m22, l = m.m23;
  const float n = m.m30, o = m.m31, p = m.m32, q = m.m33;
  // The 2x2 determinants of the lower two rows, each shared by two of the four cofactors below.
  // The names write the last row one letter early: ip_lm is i * q - l * n.
  const float kp_lo = k * q - l * p, jp_ln = j * q - l * o, jo_kn = j * p - k * o;
  const float ip_lm = i * q - l * n, io_km = i * p - k * n, in_jm = i * o - j * n;
  return a * (f * kp_lo - g * jp_ln + h * jo_kn) - b * (e * kp_lo - g * ip_lm + h * io_km) +
         c * (e * jp_ln - f * ip_lm + h * in_jm) - d * (e * jo_kn - f * io_km + g * in_jm);
}

// Divides the adjugate by the determinant. For Scale(2,2,2), inv[0] = 2 * 2 * 1 = 4 and the
// determinant is 2 * 4 = 8, so the first element becomes 0.5.
bool Matrix4x4::Invert(const Matrix4x4& m, Matrix4x4& result) {
  float a[16], inv[16];
  // Working on a copy lets `result` be the same object as `m`.
  for (int i = 0; i < 16; ++i) a[i] = m[i];  // column-major
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // First column of `a` times first row of `inv`, reusing cofactors that are already computed.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // Only an exact zero counts as singular, so a nearly singular matrix still succeeds, with very
  // large elements. The second test catches overflow and NaN input.
  if (det == 0.0f || !std::isfinite(det)) {
    result = zero();
    return false;
  }
  const float invDet = 1.0f / det;
  for (int i = 0; i < 16; ++i) result[i] = inv[i] * invDet;
  return true;
}

Matrix4x4 Matrix4x4::Add(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r[i] = a[i] + b[i];
  return r;
}
Matrix4x4 Matrix4x4::Sub(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r[i] = a[i] - b[i];
  return r;
}
Matrix4x4 Matrix4x4::Multiply(const Matrix4x4& a, const Matrix4x4& b) { return a * b; }
// Scales all sixteen elements, m33 included, so unlike Scale it leaves MultiplyPoint results the
// same: the factor cancels in the division by w.
Matrix4x4 Matrix4x4::Multiply(const Matrix4x4& a, float s) {
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r[i] = a[i] * s;
  return r;
}
Vector4 Matrix4x4::TransformVector4(const Matrix4x4& m, const Vector4& v) { return m * v; }

// Exact per element: 0 equals -0, and a matrix holding NaN does not equal itself.
bool Matrix4x4::Equals(const Matrix4x4& o) const {
  for (int i = 0; i < 16; ++i)
    if ((*this)[i] != o[i]) return false;
  return true;
}

std::int32_t Matrix4x4::GetHashCode() const {
  std::int32_t h = 0;
  for (int i = 0; i < 16; ++i) h = h * 31 + FloatHash((*this)[i]);
  return h;
}

std::string Matrix4x4::ToString() const { return ToString("F5"); }

// Writes one line per row although storage runs by column, with tabs between values and a newline
// after the last row as well.
std::string Matrix4x4::ToString(std::string_view format) const {
  std::string s;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      if (col > 0) s += '\t';
      s += FormatNumber((*this)(row, col), format);
    }
    s += '\n';
  }
  return s;
}

// Applying the product equals applying `b` first and then `a`, so swapping the operands generally
// changes the result.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  return r;
}

// Keeps w without dividing: w = 1 picks up the translation, w = 0 leaves it out.
Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.Equals(b); }

// ---- Matrix4Utils ----

Matrix4x4 Matrix4Utils::GetPosition(const Vector3& position) {
  Matrix4x4 m = Matrix4x4::identity();
  m.m03 = position.x, m.m13 = position.y, m.m23 = position.z;
  return m;
}

Matrix4x4 Matrix4Utils::GetPosition(const Matrix4x4& /*matrix*/, const Vector3& position) {
  return GetPosition(position);
}

// Replaces NaN by 0 in each component; infinities pass through.
Vector3 Matrix4Utils::GetPosition(const Matrix4x4& m) {
  auto clean = [](float f) { return std::isnan(f) ? 0.0f : f; };
  return {clean(m.m03), clean(m.m13), clean(m.m23)};
}

// Reverses Rotate for a matrix without scale: the diagonal sum plus 1 is 4w², and each difference
// of mirrored elements is 4w times one component. For a quarter turn about z, w = sqrt(2) / 2 =
// 0.7071 and z = 2 / 2.828 = 0.7071.
Quaternion Matrix4Utils::GetRotation(const Matrix4x4& m) {
  const float w = std::sqrt(1.0f + m.m00 + m.m11 + m.m22) / 2.0f;
  const float x = (m.m21 - m.m12) / (4.0f * w);
  const float y = (m.m02 - m.m20) / (4.0f * w);
  const float z = (m.m10 - m.m01) / (4.0f * w);
  // A root of a negative number or a division by w = 0 ends here and gives a default Quaternion.
  if (NotFinite(w) || NotFinite(x) || NotFinite(y) || NotFinite(z)) return {};
  return {x, y, z, w};
}

Vector3 Matrix4Utils::GetScale(const Matrix4x4& m) {
  return {Vector3(m.m00, m.m01, m.m02).magnitude(), Vector3(m.m10, m.m11, m.m12).magnitude(),
          Vector3(m.m20, m.m21, m.m22).magnitude()};
}

}  // namespace net

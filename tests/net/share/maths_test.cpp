/*
 * Pins the numeric behaviour of the scalar helpers, vectors, quaternions, matrices, rectangles,
 * colours and random ranges. Constants, indexing and clamping are compared exactly, while results
 * that pass through trigonometry or square roots get a tolerance. Vector3's == is coarse, so the
 * vector tests use Equals or compare components where the value matters. Several functions return
 * a success flag and write their result through arguments, and some change their inputs in place,
 * so the order of statements matters there.
 */
#include "net/share/maths/maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace net {
namespace {

TEST(Mathf, ConstantsAreTheSinglePrecisionValues) {
  EXPECT_EQ(Mathf::PI, 3.14159274f);
  EXPECT_EQ(Mathf::_Deg2Rad, 0.0174532924f);
  EXPECT_EQ(Mathf::_Rad2Deg, 57.2957802f);
  EXPECT_EQ(Mathf::Epsilon, 0.00001f);
  EXPECT_EQ(Mathf::CosAngle20, 0.939692616f);
  EXPECT_EQ(Mathf::CompareEpsilon, 0.000001f);
  EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0);
  EXPECT_TRUE(std::isinf(Mathf::NegativeInfinity) && Mathf::NegativeInfinity < 0);
  EXPECT_EQ(Vector3::k1OverSqrt2, 0.707106829f);
  EXPECT_EQ(Quaternion::kEpsilon, 0.000001f);
}

TEST(Mathf, IntegerConversionsSaturateAndMapNaNToZero) {
  // Ties go to the even neighbour, so 2.5 becomes 2 while 3.5 becomes 4.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
  EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
  // Converting an out-of-range float or a NaN to int is undefined in C++, so these inputs need
  // their own defined results: the nearest int limit, and 0 for NaN.
  EXPECT_EQ(Mathf::CeilToInt(1e20f), 2147483647);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
}

TEST(Mathf, AnglesAndInterpolation) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  // The short way from 350 to 10 is +20, and half of that gives 360. The result is not wrapped
  // back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  // Equal ends would divide by zero, so the answer is fixed at 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  // The value climbs to 2 and then comes back, so 3 lands on 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
  // A negative input wraps into the range, -1 + 3 = 2, where std::fmod would keep the minus sign.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::Max({3.0f, -1.0f, 7.0f}), 7.0f);
  // An empty list gives 0 and not an error, so a caller cannot tell it from a true minimum of 0.
  EXPECT_FLOAT_EQ(Mathf::Min({}), 0.0f);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // The two differences, about 0.0000005 and 0.00001, lie on either side of CompareEpsilon.
  EXPECT_TRUE(Mathf::CompareApproximate(1.0f, 1.0000005f));
  EXPECT_FALSE(Mathf::CompareApproximate(1.0f, 1.00001f));
}

TEST(Mathf, SegmentsIntersectOnlyWithinBothSegments) {
  Vector2 hit;
  ASSERT_TRUE(Mathf::LineSegmentIntersection({0, 0}, {2, 2}, {0, 2}, {2, 0}, hit));
  EXPECT_TRUE(hit == Vector2(1, 1));
  // The full lines meet at (1.5, 1.5), which is past the end of the first segment and before the
  // start of the second. The same points therefore succeed as lines in the next check.
  EXPECT_FALSE(Mathf::LineSegmentIntersection({0, 0}, {1, 1}, {3, 0}, {4, -1}, hit));
  EXPECT_TRUE(Mathf::LineIntersection({0, 0}, {1, 1}, {3, 0}, {4, -1}, hit));
  // Parallel lines have no single meeting point and give false.
  EXPECT_FALSE(Mathf::LineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, hit));
}

TEST(Vector3, EqualityIsCoarseWhileVector2AndVector4AreFine) {
  // The squared difference is what counts: 0.1 gives 0.01, below the 0.03 limit. This equality is
  // not transitive, since 1.0 equals 1.1 and 1.1 equals 1.2, but 1.0 does not equal 1.2, so it is
  // unfit for lookups or grouping.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.1f, 2, 3));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.2f, 2, 3));  // 0.04 >= 0.03
  EXPECT_FALSE(Vector3(1, 2, 3).Equals(Vector3(1.1f, 2, 3)));
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1.2f, 2, 3));
  EXPECT_FALSE(Vector2(1, 2) == Vector2(1.0001f, 2));
  EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
  EXPECT_FALSE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.0001f));
}

TEST(Vector3, NormalisingATinyVectorGivesZero) {
  // A length of 0.000005 is treated as no length. Dividing by it would blow rounding noise up to a
  // full unit vector.
  EXPECT_TRUE(Vector3(0.000005f, 0, 0).normalized().Equals(Vector3::zero()));
  Vector3 v(0.000005f, 0, 0);
  v.Normalize();
  EXPECT_TRUE(v.Equals(Vector3::zero()));
  EXPECT_TRUE(Vector2(0.000005f, 0).normalized().Equals(Vector2::zero()));
  EXPECT_TRUE(Vector4(0, 0, 0, 0.000005f).normalized().Equals(Vector4::zero()));
  EXPECT_FLOAT_EQ(Vector3(3, 0, 4).normalized().z, 0.8f);
}

TEST(Vector3, AngleOfZeroVectorIsZeroAndOfAxesIsNinety) {
  // A zero vector has no direction, and dividing by its length would give NaN, so the angle is
  // defined as 0.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3(1, 2, 3)), 0.0f);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4f);
  // X turns to Y counter-clockwise around +Z. The axis given is -Z, which flips the sign.
  EXPECT_NEAR(Vector3::SignedAngle({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), -90.0f, 1e-4f);
  // AngleBetween answers in radians, unlike Angle and SignedAngle.
  EXPECT_NEAR(Vector3::AngleBetween({1, 0, 0}, {0, 1, 0}), Mathf::PI / 2, 1e-5f);
  EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90.0f, 1e-4f);
  // The result-argument form normalises its arguments in place.
  Vector3 a(2, 0, 0), b(0, 0, 5);
  float angle = 0;
  // Callers that still need the original lengths must pass copies: (2, 0, 0) and (0, 0, 5) come
  // back with length 1.
  Vector3::Angle(a, b, angle);
  EXPECT_NEAR(angle, 90.0f, 1e-4f);
  EXPECT_TRUE(a.Equals(Vector3(1, 0, 0)));
  EXPECT_TRUE(b.Equals(Vector3(0, 0, 1)));
}

TEST(Vector3, ProjectionsAndCross) {
  EXPECT_TRUE(Vector3::Cross({1, 0, 0}, {0, 1, 0}).Equals({0, 0, 1}));
  // The target need not have unit length: the dot product 2 over the squared length 4 gives 0.5,
  // and half of (2, 0, 0) is (1, 0, 0).
  EXPECT_TRUE(Vector3::Project({1, 1, 0}, {2, 0, 0}).Equals({1, 0, 0}));
  EXPECT_TRUE(Vector3::ProjectOnPlane({1, 1, 0}, {0, 1, 0}).Equals({1, 0, 0}));
  // Exclude takes the plane normal first and the vector second, the reverse of ProjectOnPlane.
  EXPECT_TRUE(Vector3::Exclude({0, 1, 0}, {1, 1, 0}).Equals({1, 0, 0}));
  EXPECT_TRUE(Vector3::Reflect({1, -1, 0}, {0, 1, 0}).Equals({1, 1, 0}));
  EXPECT_FLOAT_EQ(Vector3::ClampMagnitude({3, 0, 4}, 1).magnitude(), 1.0f);
  Vector3 n(0, 2, 0), t(1, 1, 0);
  // The tangent is changed in place: it loses its part along the normal and is scaled to length 1,
  // ending near (1, 0, 0).
  Vector3::OrthoNormalize(n, t);
  EXPECT_NEAR(Vector3::Dot(n, t), 0.0f, 1e-6f);
  EXPECT_NEAR(t.magnitude(), 1.0f, 1e-6f);
}

TEST(Vector3, IndexerAndNamedValues) {
  Vector3 v(1, 2, 3);
  EXPECT_EQ(v[2], 3.0f);
  v[0] = 5;
  EXPECT_EQ(v.x, 5.0f);
  EXPECT_THROW((void)v[3], std::out_of_range);
  EXPECT_TRUE(Vector3::fwd().Equals(Vector3::forward()));
  EXPECT_TRUE(Vector3::back().Equals({0, 0, -1}));
}

TEST(Vector3, TextForms) {
  // The default is one decimal. 1.25 is an exact tie in binary and goes to the even digit, giving
  // 1.2.
  EXPECT_EQ(Vector2(1.25f, -2).ToString(), "(1.2, -2.0)");
  EXPECT_EQ(Vector3(1, 2.5f, 3).ToString(), "(1.0, 2.5, 3.0)");
  EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.0, 2.0, 3.0, 4.0)");
  EXPECT_EQ(Vector3(1, 2, 3).ToString("F3"), "(1.000, 2.000, 3.000)");
  EXPECT_EQ(Quaternion::identity().ToString(), "(0.0, 0.0, 0.0, 1.0)");
  EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
  EXPECT_EQ(Color::red().ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
  EXPECT_EQ(Color32(1, 2, 3, 255).ToString(), "RGBA(1, 2, 3, 255)");
  // Each row ends in a newline, the last one included, and cells are separated by tabs.
  EXPECT_EQ(Matrix4x4::identity().ToString(),
            "1.00000\t0.00000\t0.00000\t0.00000\n0.00000\t1.00000\t0.00000\t0.00000\n"
            "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n");
}

TEST(Quaternion, EqualityUsesTheDotProduct) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  EXPECT_TRUE(q == q);
  EXPECT_FALSE(q == Quaternion::identity());
  // After normalising, the dot product with identity is short of 1 by only about 0.000000005, so
  // the two count as equal.
  EXPECT_TRUE(Quaternion::identity() == Quaternion(0, 0, 0.0001f, 1).normalized());
}

TEST(Quaternion, RotatesVectorsAndRoundTripsEulerAngles) {
  // A quarter turn about Y carries forward (+Z) to right (+X).
  const Vector3 r = Quaternion::Euler(0, 90, 0) * Vector3(0, 0, 1);
  EXPECT_NEAR(r.x, 1.0f, 1e-5f);
  EXPECT_NEAR(r.z, 0.0f, 1e-5f);
  const Vector3 e = Quaternion::Euler(10, 20, 30).eulerAngles();
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);
  EXPECT_NEAR(e.y, 20.0f, 1e-3f);
  EXPECT_NEAR(e.z, 30.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 0, 90)), 90.0f, 1e-3f);
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
  const Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
}

TEST(Quaternion, LookAndFromToRotations) {
  const Quaternion look = Quaternion::LookRotation({1, 0, 0});
  const Vector3 f = look * Vector3::forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  const Quaternion ft = Quaternion::FromToRotation({1, 0, 0}, {0, 1, 0});
  const Vector3 u = ft * Vector3(1, 0, 0);
  EXPECT_NEAR(u.y, 1.0f, 1e-5f);
  // Opposite vectors have a zero cross product and so give no rotation axis. Any perpendicular
  // axis will do, which is why only the end point is checked.
  const Vector3 back = Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3(1, 0, 0);
  EXPECT_NEAR(back.x, -1.0f, 1e-5f);
  const Quaternion m = Quaternion::CreateFromRotationMatrix(Matrix4x4::Rotate(Quaternion::Euler(5, 60, 7)));
  EXPECT_TRUE(m == Quaternion::Euler(5, 60, 7));
}

TEST(Rect, ContainsOverlapsAndInvertedRectangles) {
  const Rect r(0, 0, 10, 5);
  // The lower edges belong to the rectangle and the upper ones do not, so x = 10 is outside.
  EXPECT_TRUE(r.Contains(Vector2(0, 0)));
  EXPECT_FALSE(r.Contains(Vector2(10, 2)));
  EXPECT_TRUE(r.center().Equals({5, 2.5f}));
  // Negative sizes make this cover the same area as r. It counts as empty unless the extra flag
  // allows inverted rectangles.
  const Rect inverted(10, 5, -10, -5);
  EXPECT_FALSE(inverted.Contains(Vector2(5, 2)));
  EXPECT_TRUE(inverted.Contains(Vector2(5, 2), true));
  EXPECT_TRUE(r.Overlaps(Rect(9, 4, 5, 5)));
  // Sharing only the edge x = 10 is no overlap.
  EXPECT_FALSE(r.Overlaps(Rect(10, 0, 5, 5)));
  EXPECT_TRUE(r.Overlaps(inverted, true));
  EXPECT_TRUE(Rect::MinMaxRect(1, 2, 4, 6) == Rect(1, 2, 3, 4));
  EXPECT_TRUE(Rect::NormalizedToPoint(r, {0.5f, 1}).Equals({5, 5}));
  EXPECT_TRUE(Rect::PointToNormalized(r, {5, 5}).Equals({0.5f, 1}));
  Rect moved = r;
  // Moving the left edge keeps the right edge in place, so the width shrinks from 10 to 8.
  moved.xMin(2);
  EXPECT_EQ(moved.xMax(), 10.0f);
  EXPECT_EQ(moved.width(), 8.0f);
}

TEST(Color, ConversionsAndHsv) {
  // Channels are clamped and then rounded: 0.5 * 255 = 127.5 becomes 128, and an alpha of 2
  // becomes 255.
  const Color32 c32 = Color(1.0f, 0.5f, 0.0f, 2.0f);
  EXPECT_TRUE(c32 == Color32(255, 128, 0, 255));
  const Color back = Color32(255, 0, 51, 0);
  EXPECT_FLOAT_EQ(back.b, 0.2f);
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
  float h, s, v;
  Color::RGBToHSV(Color(0, 1, 0), h, s, v);
  // Hue runs from 0 to 1 over the colour circle, so green at 120 of 360 degrees is one third.
  EXPECT_NEAR(h, 1.0f / 3, 1e-6f);
  EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(v, 1.0f);
  EXPECT_TRUE(Color::HSVToRGB(h, s, v) == Color::green());
  EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
  EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f));
  // The factor 2 is clamped to 1. Unclamped, the red channel would reach 400 and not fit in a
  // byte.
  EXPECT_TRUE(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 2.0f) == Color32(200, 100, 50, 255));
}

TEST(Matrix4x4, TrsInverseAndDecompose) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, q, {2, 2, 2});
  const Vector3 p = m.MultiplyPoint3x4({1, 0, 0});
  // TRS scales first, then rotates, then moves: (1, 0, 0) becomes (2, 0, 0), is turned by q and
  // shifted by (1, 2, 3).
  const Vector3 expected = q * Vector3(2, 0, 0) + Vector3(1, 2, 3);
  EXPECT_NEAR(p.x, expected.x, 1e-5f);
  EXPECT_NEAR(p.y, expected.y, 1e-5f);
  // Inversion leaves rounding errors, so a product that is not exactly identity still passes if
  // the first row of the difference is tiny.
  EXPECT_TRUE((m * m.inverse()).Equals(Matrix4x4::identity()) ||
              Matrix4x4::Sub(m * m.inverse(), Matrix4x4::identity()).GetRow(0).magnitude() < 1e-5f);
  Vector3 s, t;
  Quaternion r;
  // The results come back in the order scale, rotation, translation, which is not the order TRS
  // takes them in.
  ASSERT_TRUE(m.Decompose(s, r, t));
  EXPECT_NEAR(s.y, 2.0f, 1e-5f);
  EXPECT_TRUE(r == q);
  EXPECT_TRUE(t.Equals({1, 2, 3}));
  Matrix4x4 singular;
  Matrix4x4 out;
  EXPECT_FALSE(Matrix4x4::Invert(singular, out));
  EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f, 1e-5f);
  EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}

TEST(Matrix4x4, IndexersAreRowColumnAndColumnMajor) {
  Matrix4x4 m = Matrix4x4::identity();
  // The flat index is row + 4 * column, here 1 + 12 = 13. That it matches the digits of m13 is a
  // coincidence: m03 sits at index 12.
  m(1, 3) = 7;
  EXPECT_EQ(m.m13, 7.0f);
  EXPECT_EQ(m[13], 7.0f);
  EXPECT_EQ(m.GetColumn(3).y, 7.0f);
  EXPECT_EQ(m.GetRow(1).w, 7.0f);
  EXPECT_THROW((void)m[16], std::out_of_range);
  EXPECT_THROW((void)m(4, 0), std::out_of_range);
}

TEST(Matrix3x3, GetSetDeterminantAndLookRotation) {
  Matrix3x3 m(1, 2, 3, 0, 1, 4, 5, 6, 0);
  EXPECT_EQ(m.Get(0, 1), 2.0f);
  // Expanding along the first row gives 1 * (0 - 24) - 2 * (0 - 20) + 3 * (0 - 5) = -24 + 40 - 15
  // = 1.
  EXPECT_FLOAT_EQ(m.GetDeterminant(), 1.0f);
  m.Set(2, 2, 9);
  EXPECT_EQ(m.Data[8], 9.0f);
  m.SetZero();
  EXPECT_EQ(m.GetDeterminant(), 0.0f);
  EXPECT_FLOAT_EQ(Matrix3x3::identity().GetDeterminant(), 1.0f);
  Matrix3x3 look;
  // A zero direction defines no rotation, so the function reports false. The next call shows that
  // any other length is accepted.
  EXPECT_FALSE(Matrix3x3::LookRotationToMatrix(Vector3::zero(), Vector3::up(), look));
  ASSERT_TRUE(Matrix3x3::LookRotationToMatrix({0, 0, 2}, Vector3::up(), look));
  EXPECT_TRUE(look == Matrix3x3::identity());
}

TEST(Matrix4Utils, PositionRotationAndScale) {
  // GetPosition has three forms: a vector gives a translation matrix, a matrix with a vector gives
  // one too, and a matrix alone gives its translation back.
  const Matrix4x4 m = Matrix4Utils::GetPosition(Vector3(1, 2, 3));
  Matrix4x4 expected = Matrix4x4::identity();
  expected.m03 = 1, expected.m13 = 2, expected.m23 = 3;
  EXPECT_TRUE(m.Equals(expected));
  EXPECT_TRUE(Matrix4Utils::GetPosition(Matrix4x4::zero(), {1, 2, 3}).Equals(expected));
  Matrix4x4 withNaN = expected;
  withNaN.m13 = NAN;
  // A NaN component is read as 0 without disturbing the other two.
  EXPECT_TRUE(Matrix4Utils::GetPosition(withNaN).Equals({1, 0, 3}));
  const Quaternion q = Quaternion::Euler(0, 30, 0);
  EXPECT_TRUE(Matrix4Utils::GetRotation(Matrix4x4::Rotate(q)) == q);
  // A diagonal below -1 has no real root: all-zero quaternion.
  EXPECT_TRUE(Matrix4Utils::GetRotation(Matrix4x4::Scale({-1, -1, -1})).Equals(Quaternion()));
  // A half turn: w is 0, the division is not finite, the result is all zero.
  EXPECT_TRUE(Matrix4Utils::GetRotation(Matrix4x4::Rotate(Quaternion::Euler(0, 180, 0))).Equals(Quaternion()));
  const Vector3 s = Matrix4Utils::GetScale(Matrix4x4::Scale({2, 3, 4}));
  EXPECT_TRUE(s.Equals({2, 3, 4}));
}

TEST(Random, IntegerRangeExcludesTheUpperBound) {
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) {
    const int v = Random::Range(0, 256);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 256);
    seen.insert(v);
  }
  // With 3000 draws over 256 values nearly all should turn up, so 200 leaves a wide margin for
  // chance.
  EXPECT_GT(seen.size(), 200u);
  // An empty range returns its bound, although the upper bound is otherwise excluded.
  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    const int v = Random::Range(5, 2);  // bounds in either order
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
  }
}

TEST(Random, FloatRangeGivesTenthsOfTheTruncatedBounds) {
  std::set<int> tenths;
  for (int i = 0; i < 2000; ++i) {
    // The bounds are cut to 0 and 2 before drawing, and the result is a whole number of tenths
    // from 0.0 to 1.9. Values below 0.5 can therefore appear, and values from 2.0 up cannot.
    const float v = Random::Range(0.5f, 2.5f);
    const int k = static_cast<int>(std::lround(v * 10.0f));
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 19);
    // Exact comparison holds because the expected value is formed as a whole number times 0.1f.
    ASSERT_EQ(v, static_cast<float>(k) * 0.1f);
    tenths.insert(k);
  }
  EXPECT_EQ(tenths.size(), 20u);
  // Both bounds are cut to 3, which leaves an empty range and its bound as the result.
  EXPECT_EQ(Random::Range(3.9f, 3.2f), 3.0f);
}

}  // namespace
}  // namespace net

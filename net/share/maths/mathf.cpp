/*
 * Interpolates and smooths scalars and angles, wraps values into a range and intersects lines in
 * the plane. The angle functions work in degrees and reduce a difference to the shorter way round
 * through Repeat, then hand over to the plain scalar versions. Both intersection tests share
 * CrossLines and differ in the range of parameters they accept. SmoothDamp keeps its state in the
 * caller's velocity variable, which must be passed back on each step.
 */
#include "net/share/maths/mathf.h"

#include "net/share/maths/vector.h"

namespace net {
namespace {

// Where line p1-p2 meets line p3-p4: p1 + t * (p2 - p1) = p3 + u * (p4 - p3). `crosses` is false
// for parallel lines.
struct LineCrossing {
  bool crosses = false;
  // Direction p2 - p1, kept so that callers can compute the point from `t`.
  float bx = 0.0f, by = 0.0f;
  float t = 0.0f, u = 0.0f;
};

// Solves both parameters with 2D cross products. For (0,0)-(2,0) and (1,-1)-(1,1) the divisor is 4
// and t = u = 0.5, which is the point (1,0).
LineCrossing CrossLines(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4) {
  LineCrossing c;
  c.bx = p2.x - p1.x, c.by = p2.y - p1.y;
  const float dx = p4.x - p3.x, dy = p4.y - p3.y;
  const float bDotDPerp = c.bx * dy - c.by * dx;
  // Also taken when a line has two equal points or both lines coincide; the test is exact, so
  // nearly parallel lines still cross.
  if (bDotDPerp == 0.0f) return c;
  const float cx = p3.x - p1.x, cy = p3.y - p1.y;
  c.t = (cx * dy - cy * dx) / bDotDPerp;
  c.u = (cx * c.by - cy * c.bx) / bDotDPerp;
  c.crosses = true;
  return c;
}

}  // namespace

// The limits are tested before the cast because converting an out-of-range double to int32 is
// undefined.
std::int32_t Mathf::ToInt(double f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (f <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(f);
}

float Mathf::Min(std::span<const float> values) {
  if (values.empty()) return 0.0f;
  float m = values[0];
  for (float v : values.subspan(1)) m = v < m ? v : m;
  return m;
}
float Mathf::Max(std::span<const float> values) {
  if (values.empty()) return 0.0f;
  float m = values[0];
  for (float v : values.subspan(1)) m = v > m ? v : m;
  return m;
}
std::int32_t Mathf::Min(std::span<const std::int32_t> values) {
  if (values.empty()) return 0;
  std::int32_t m = values[0];
  for (auto v : values.subspan(1)) m = v < m ? v : m;
  return m;
}
std::int32_t Mathf::Max(std::span<const std::int32_t> values) {
  if (values.empty()) return 0;
  std::int32_t m = values[0];
  for (auto v : values.subspan(1)) m = v > m ? v : m;
  return m;
}

// From 350 to 10 the difference wraps to 20, so t = 0.5 gives 360: the result is not wrapped back.
float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Going from 350 to 10 with a step of 5 aims at 370 and returns 355. Within reach, `target` itself
// is returned.
float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float Mathf::Gamma(float value, float absmax, float gamma) {
  const bool negative = value < 0.0f;
  const float absval = std::fabs(value);
  if (absval > absmax) return negative ? -absval : absval;
  const float result = std::pow(absval / absmax, gamma) * absmax;
  return negative ? -result : result;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // Keeps `omega` finite when the caller passes zero or a negative time.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Rational approximation of e^-x, the decay over this step.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // Moves the goal along with the clamped distance, which limits the speed; `originalTo` keeps the
  // real goal for the overshoot test.
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the output has reached or passed the goal from the starting side; it then snaps to
  // the goal and the velocity becomes 0.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// Floor makes negative input wrap upwards: -30 with length 360 gives 330. The clamp catches
// rounding just outside the range; `length` must not be 0.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// With length 3, t = 5 gives 3 - |5 - 3| = 1, on the way back down.
float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float Mathf::InverseLerp(float a, float b, float value) {
  if (a != b) return Clamp01((value - a) / (b - a));
  return 0.0f;
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

bool Mathf::LineIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4,
                             Vector2& result) {
  const LineCrossing c = CrossLines(p1, p2, p3, p4);
  if (!c.crosses) return false;
  result = Vector2(p1.x + c.t * c.bx, p1.y + c.t * c.by);
  return true;
}

bool Mathf::LineSegmentIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4,
                                    Vector2& result) {
  const LineCrossing c = CrossLines(p1, p2, p3, p4);
  if (!c.crosses || c.t < 0.0f || c.t > 1.0f || c.u < 0.0f || c.u > 1.0f) return false;
  result = Vector2(p1.x + c.t * c.bx, p1.y + c.t * c.by);
  return true;
}

// Takes the low byte of eight draws, the first ending up highest, so each call advances the
// generator by eight.
std::int64_t Mathf::RandomToLong(std::mt19937& random) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | (random() & 0xFFu);
  return static_cast<std::int64_t>(v);
}

}  // namespace net

#pragma once
// Mathf: single-precision helpers and constants of the network framework's maths types.
// Pure functions; any thread.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <span>

namespace net {

struct Vector2;

struct Mathf {
  static constexpr float PI = 3.14159274f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float _Deg2Rad = 0.0174532924f;
  static constexpr float _Rad2Deg = 57.2957802f;
  static constexpr float Epsilon = 0.00001f;
  static constexpr float CosAngle20 = 0.939692616f;
  static constexpr float CompareEpsilon = 0.000001f;

  static float Sin(float f) { return std::sin(f); }
  static float Cos(float f) { return std::cos(f); }
  static float Tan(float f) { return std::tan(f); }
  static float Asin(float f) { return std::asin(f); }
  static float Acos(float f) { return std::acos(f); }
  static float Atan(float f) { return std::atan(f); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Sqrt(float f) { return std::sqrt(f); }
  static float Abs(float f) { return std::fabs(f); }
  static std::int32_t Abs(std::int32_t v) {
    return v == std::numeric_limits<std::int32_t>::min() ? v : (v < 0 ? -v : v);
  }
  static float Min(float a, float b) { return a < b ? a : b; }
  static std::int32_t Min(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static std::int32_t Max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
  // An empty list gives 0.
  static float Min(std::span<const float> values);
  static float Max(std::span<const float> values);
  static std::int32_t Min(std::span<const std::int32_t> values);
  static std::int32_t Max(std::span<const std::int32_t> values);
  static float Min(std::initializer_list<float> v) { return Min(std::span(v.begin(), v.size())); }
  static float Max(std::initializer_list<float> v) { return Max(std::span(v.begin(), v.size())); }
  static float Pow(float f, float p) { return std::pow(f, p); }
  static float Exp(float p) { return std::exp(p); }
  static float Log(float f, float p) { return std::log(f) / std::log(p); }
  static float Log(float f) { return std::log(f); }
  static float Log10(float f) { return std::log10(f); }
  static float Ceil(float f) { return std::ceil(f); }
  static float Floor(float f) { return std::floor(f); }
  // Rounds half to even.
  static float Round(float f) { return std::nearbyint(f); }
  // Saturate at the int32 range; NaN gives 0.
  static std::int32_t CeilToInt(float f) { return ToInt(std::ceil(f)); }
  static std::int32_t FloorToInt(float f) { return ToInt(std::floor(f)); }
  static std::int32_t RoundToInt(float f) { return ToInt(std::nearbyint(f)); }
  // Truncates toward zero, saturating; NaN gives 0.
  static std::int32_t ToInt(double f);
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
  static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
  static std::int32_t Clamp(std::int32_t value, std::int32_t min, std::int32_t max) {
    return value < min ? min : (value > max ? max : value);
  }
  static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float LerpAngle(float a, float b, float t);
  static float MoveTowards(float current, float target, float maxDelta);
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  static float SmoothStep(float from, float to, float t);
  static float Gamma(float value, float absmax, float gamma);
  // `deltaTime` is the caller's frame time (the framework has no clock of its own).
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                          float deltaTime);
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                               float deltaTime);
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float InverseLerp(float a, float b, float value);
  static float DeltaAngle(float current, float target);
  // Intersection of the lines p1-p2 and p3-p4; false when they are parallel.
  static bool LineIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4,
                               Vector2& result);
  // Intersection of the segments p1-p2 and p3-p4; false when they do not meet.
  static bool LineSegmentIntersection(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4,
                                      Vector2& result);
  // A 64-bit value built from eight random bytes of `random`.
  static std::int64_t RandomToLong(std::mt19937& random);
  static float Rad2Deg(float radians) { return radians * _Rad2Deg; }
  static float Deg2Rad(float degrees) { return degrees * _Deg2Rad; }
  // True when the two values differ by less than `epsilon`.
  static bool CompareApproximate(float a, float b, float epsilon = CompareEpsilon) {
    return std::fabs(a - b) < epsilon;
  }
};

}  // namespace net

#pragma once
// Random: the framework's random numbers. Each call seeds a fresh generator from a new random
// 128-bit identifier, so calls share no state; any thread.

#include <cstdint>

namespace net {

struct Random {
  // Uniform in [smaller bound, larger bound); equal bounds give that bound.
  static std::int32_t Range(std::int32_t minValue, std::int32_t maxValue);
  // Both bounds cut to whole numbers, then a multiple of 0.1 in [10·min, 10·max) / 10.
  static float Range(float minValue, float maxValue);
  static float Range(double minValue, double maxValue) {
    return Range(static_cast<float>(minValue), static_cast<float>(maxValue));
  }
};

}  // namespace net

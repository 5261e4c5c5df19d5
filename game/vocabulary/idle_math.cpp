/*
 * Brings numbers into int32 by clamping at the limits, where a plain cast or sum would be
 * undefined behaviour.
 */
#include "game/vocabulary/idle_math.h"

#include <cmath>
#include <limits>

namespace game {

std::int32_t TruncToInt32(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  // Both limits are exact as doubles, so whatever passes these two checks fits the cast: -2.7
  // gives -2.
  if (value >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (value <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::int32_t TruncToInt32(float value) { return TruncToInt32(static_cast<double>(value)); }

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  // Widened before adding: 2147483647 + 1 is 2147483648 in 64 bits and is then clamped to
  // 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace game

#pragma once
// Number rules of the battle: truncation toward zero into int32 that never invokes undefined
// behaviour, and 32-bit sums that saturate instead of wrapping. Pure functions; any thread.

#include <cstdint>

namespace game {

// Truncates toward zero; values beyond the int32 range saturate at its limits, NaN gives 0.
[[nodiscard]] std::int32_t TruncToInt32(double value);
[[nodiscard]] std::int32_t TruncToInt32(float value);

// a + b clamped to the int32 range.
[[nodiscard]] std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

}  // namespace game

/*
 * Draws bounded random integers and tenths through one half-open 64-bit draw, using a newly seeded
 * generator whenever the bounds differ.
 */
#include "net/share/maths/random.h"

#include <random>
#include <utility>

#include "net/share/maths/mathf.h"

namespace net {
namespace {

// A generator seeded with the hash of a fresh random 128-bit identifier.
std::mt19937 FreshGenerator() {
  std::random_device device;
  std::uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < 4; ++i) {
    hash ^= device();
    hash *= 1099511628211ull;
  }
  // Folds the high half into the low half, since seeding keeps only 32 bits.
  return std::mt19937(static_cast<std::mt19937::result_type>(hash ^ (hash >> 32)));
}

std::int64_t Draw(std::int64_t lo, std::int64_t hi) {
  if (lo > hi) std::swap(lo, hi);
  // An empty range would break the distribution's precondition.
  if (lo == hi) return lo;
  std::mt19937 generator = FreshGenerator();
  return std::uniform_int_distribution<std::int64_t>(lo, hi - 1)(generator);
}

}  // namespace

std::int32_t Random::Range(std::int32_t minValue, std::int32_t maxValue) {
  return static_cast<std::int32_t>(Draw(minValue, maxValue));
}

float Random::Range(float minValue, float maxValue) {
  const std::int64_t lo = Mathf::ToInt(minValue);
  const std::int64_t hi = Mathf::ToInt(maxValue);
  // Bounds 1 and 2 draw 10 to 19, giving 1.0 to 1.9.
  return static_cast<float>(Draw(lo * 10, hi * 10)) * 0.1f;
}

}  // namespace net

/*
 * Draws from the replaceable source when one is set, otherwise from a generator seeded once per
 * process.
 */
#include "game/core/battle_random.h"

#include <random>

namespace game {
namespace {

std::function<int(int, int)>& Source() {
  static std::function<int(int, int)> source;
  return source;
}

}  // namespace

int RandomRange(int min, int max) {
  if (min >= max) return min;
  if (Source()) return Source()(min, max);
  static std::mt19937 engine{std::random_device{}()};
  // The distribution includes both ends, so max - 1 keeps max out: (1, 4) gives 1, 2 or 3.
  return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

void SetRandomSource(std::function<int(int, int)> source) { Source() = std::move(source); }

}  // namespace game

/*
 * Static Random calls are forwarded to one process-wide current source, which starts as the shared
 * default Mersenne twister and can be swapped. Random::Range deals with equal or reversed bounds
 * first, so a source gets min < max for ints and min <= max for floats. ScopedRandomSource saves
 * the current source and puts it back, so nested scopes must end in reverse order of creation.
 */
#include "engine/core/random.h"

#include <limits>

#include "engine/core/debug.h"

namespace engine {

int MersenneRandom::NextInt(int min, int max) {
  // The distribution includes both ends, hence max - 1: bounds 0 and 6 draw 0 to 5.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(gen_);
}

float MersenneRandom::NextFloat(float min, float max) {
  const double u = static_cast<double>(gen_()) / static_cast<double>(std::numeric_limits<std::uint32_t>::max());
  // The span is taken in double so that wide float bounds cannot overflow; narrowing may round
  // just past a bound, which the clamp below corrects.
  const float v = static_cast<float>(min + (static_cast<double>(max) - min) * u);
  return v < min ? min : (v > max ? max : v);
}

namespace {
[[noreturn]] void Fail(const std::string& what) {
  Debug::LogError(what);
  throw ScriptedRandomError(what);
}
}  // namespace

int ScriptedRandom::NextInt(int min, int max) {
  ++intDraws_;
  std::string range("[");
  range.append(std::to_string(min)).append(", ").append(std::to_string(max)).append(")");
  if (ints_.empty())
    Fail("ScriptedRandom: int draw #" + std::to_string(intDraws_) + " in " + range + " but no int is queued");
  const int v = ints_.front();
  ints_.pop_front();
  // The value is already popped, so a rejected draw still uses it up.
  if (v < min || v >= max) Fail("ScriptedRandom: queued int " + std::to_string(v) + " is outside " + range);
  return v;
}

float ScriptedRandom::NextFloat(float min, float max) {
  ++floatDraws_;
  std::string range("[");
  range.append(std::to_string(min)).append(", ").append(std::to_string(max)).append("]");
  if (floats_.empty())
    Fail("ScriptedRandom: float draw #" + std::to_string(floatDraws_) + " in " + range + " but no float is queued");
  const float v = floats_.front();
  floats_.pop_front();
  // Written as a negated test so that a queued NaN fails too.
  if (!(v >= min && v <= max)) Fail("ScriptedRandom: queued float " + std::to_string(v) + " is outside " + range);
  return v;
}

namespace {
std::shared_ptr<MersenneRandom>& DefaultSource() {
  static auto s = std::make_shared<MersenneRandom>();
  return s;
}
std::shared_ptr<RandomSource>& CurrentSource() {
  static std::shared_ptr<RandomSource> s = DefaultSource();
  return s;
}
}  // namespace

int Random::Range(int min, int max) {
  if (min >= max) return min;
  return CurrentSource()->NextInt(min, max);
}

float Random::Range(float min, float max) {
  if (min == max) return min;
  if (min > max) std::swap(min, max);
  return CurrentSource()->NextFloat(min, max);
}

void Random::InitState(std::uint32_t seed) {
  DefaultSource()->Seed(seed);
  // Seeding also drops a source installed earlier, so later draws follow the seed.
  CurrentSource() = DefaultSource();
}

void Random::SetSource(std::shared_ptr<RandomSource> source) {
  CurrentSource() = source ? std::move(source) : DefaultSource();
}

RandomSource& Random::source() { return *CurrentSource(); }

ScopedRandomSource::ScopedRandomSource(std::shared_ptr<RandomSource> source) : previous_(CurrentSource()) {
  Random::SetSource(std::move(source));
}

ScopedRandomSource::~ScopedRandomSource() { CurrentSource() = previous_; }

}  // namespace engine

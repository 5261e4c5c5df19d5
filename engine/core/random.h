#pragma once
// The one source of randomness for game rules. Every draw goes through Random, whose source a
// test can replace (ScriptedRandom) to script each roll. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace engine {

// A source of draws. NextInt is called with min < max, NextFloat with min <= max.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [min, max).
  virtual int NextInt(int min, int max) = 0;
  // Uniform in [min, max].
  virtual float NextFloat(float min, float max) = 0;
};

// The default: a seedable Mersenne twister.
class MersenneRandom final : public RandomSource {
 public:
  explicit MersenneRandom(std::uint32_t seed = 5489u) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }
  int NextInt(int min, int max) override;
  float NextFloat(float min, float max) override;

 private:
  std::mt19937 gen_;
};

// Thrown by ScriptedRandom when a draw finds no queued value of its kind, or a queued value
// outside the draw's range.
class ScriptedRandomError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Returns queued values in order: ints for int draws, floats for float draws (two separate
// queues). Fails loudly (ScriptedRandomError, and an error line in the engine log) when a draw
// finds its queue empty or the queued value outside [min, max) / [min, max].
class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom() = default;
  ScriptedRandom(std::initializer_list<int> ints) : ints_(ints) {}

  ScriptedRandom& QueueInt(int value) {
    ints_.push_back(value);
    return *this;
  }
  ScriptedRandom& QueueInts(std::initializer_list<int> values) {
    ints_.insert(ints_.end(), values);
    return *this;
  }
  ScriptedRandom& QueueFloat(float value) {
    floats_.push_back(value);
    return *this;
  }
  ScriptedRandom& QueueFloats(std::initializer_list<float> values) {
    floats_.insert(floats_.end(), values);
    return *this;
  }

  [[nodiscard]] std::size_t remainingInts() const { return ints_.size(); }
  [[nodiscard]] std::size_t remainingFloats() const { return floats_.size(); }
  [[nodiscard]] std::size_t intDraws() const { return intDraws_; }
  [[nodiscard]] std::size_t floatDraws() const { return floatDraws_; }

  int NextInt(int min, int max) override;
  float NextFloat(float min, float max) override;

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
  std::size_t intDraws_ = 0;
  std::size_t floatDraws_ = 0;
};

class Random {
 public:
  // Uniform integer in [min, max); min >= max returns min without drawing.
  static int Range(int min, int max);
  // Uniform float in [min, max] (bounds swapped when min > max); min == max returns min
  // without drawing.
  static float Range(float min, float max);
  // Uniform float in [0, 1].
  static float value() { return Range(0.0f, 1.0f); }

  // Re-seeds the default source (and makes it the current one).
  static void InitState(std::uint32_t seed);
  // Replaces the source; null restores the default source.
  static void SetSource(std::shared_ptr<RandomSource> source);
  [[nodiscard]] static RandomSource& source();
};

// Installs a source for its lifetime and restores the previous one afterwards.
class ScopedRandomSource {
 public:
  explicit ScopedRandomSource(std::shared_ptr<RandomSource> source);
  ~ScopedRandomSource();
  ScopedRandomSource(const ScopedRandomSource&) = delete;
  ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

 private:
  std::shared_ptr<RandomSource> previous_;
};

}  // namespace engine

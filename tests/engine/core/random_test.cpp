/*
 * Draws numbers through the static Random front end while a scoped source decides where they come
 * from. A seeded generator serves the range checks, and a script of queued values serves the tests
 * that need exact results. A ScopedRandomSource holds its replacement for its own lifetime, after
 * which the default generator answers again.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"

namespace engine {
namespace {

TEST(Random, IntRangeExcludesMaxAndReturnsMinForEmptyRanges) {
  ScopedRandomSource scope(std::make_shared<MersenneRandom>(7));
  bool sawMin = false, sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 5);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 5);
    sawMin |= v == 0;
    sawTop |= v == 4;
  }
  EXPECT_TRUE(sawMin && sawTop);
  EXPECT_EQ(Random::Range(3, 3), 3);
  // An int range with max below min counts as empty and gives min, whereas the float overload
  // accepts swapped bounds, as the next test shows.
  EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST(Random, FloatRangeStaysInsideItsBounds) {
  ScopedRandomSource scope(std::make_shared<MersenneRandom>(11));
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
  }
  const float swapped = Random::Range(2.0f, 1.0f);
  EXPECT_GE(swapped, 1.0f);
  EXPECT_LE(swapped, 2.0f);
  EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, InitStateMakesDrawsRepeatable) {
  Random::InitState(123);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(123);
  std::vector<int> second;
  for (int i = 0; i < 10; ++i) second.push_back(Random::Range(0, 1000));
  EXPECT_EQ(first, second);
}

TEST(ScriptedRandom, ReturnsQueuedIntsAndFloatsInOrder) {
  auto script = std::make_shared<ScriptedRandom>();
  // Ints and floats wait in separate queues, so the float can be drawn between 4984 and 0 although
  // it was queued after 98.
  script->QueueInts({4984, 0, 98}).QueueFloat(0.25f);
  {
    ScopedRandomSource scope(script);
    EXPECT_EQ(Random::Range(0, 5000), 4984);
    EXPECT_FLOAT_EQ(Random::Range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(Random::Range(0, 3), 0);
    EXPECT_EQ(Random::Range(7, 7), 7);  // no draw for an empty range
    EXPECT_EQ(Random::Range(0, 100), 98);
  }
  EXPECT_EQ(script->remainingInts(), 0u);
  EXPECT_EQ(script->intDraws(), 3u);
  EXPECT_EQ(script->floatDraws(), 1u);
  EXPECT_NE(dynamic_cast<MersenneRandom*>(&Random::source()), nullptr);  // default is back
}

TEST(ScriptedRandom, FailsLoudlyWhenEmptyOrOutOfRange) {
  LogCapture log;
  auto script = std::make_shared<ScriptedRandom>(std::initializer_list<int>{5});
  ScopedRandomSource scope(script);
  EXPECT_THROW((void)Random::Range(0, 5), ScriptedRandomError);  // 5 is outside [0, 5)
  // The refused 5 has already left the queue, which is why this draw reports an empty queue and
  // not the range error again.
  EXPECT_THROW((void)Random::Range(0, 5), ScriptedRandomError);  // nothing queued
  EXPECT_THROW((void)Random::Range(0.0f, 1.0f), ScriptedRandomError);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no int is queued"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "outside [0, 5)"));
}

}  // namespace
}  // namespace engine

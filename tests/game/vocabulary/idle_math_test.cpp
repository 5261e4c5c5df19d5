/*
 * Pins down the integer helpers at their edges: conversion from double or float drops the fraction
 * and clamps to the int32 range, and addition clamps in place of overflowing.
 */
#include "game/vocabulary/idle_math.h"

#include <gtest/gtest.h>

#include <limits>

namespace game {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(IdleMath, TruncatesTowardZeroAndSaturates) {
  // 2147483647.9 and -2147483648.9 truncate to exactly the two limits, while 1e300 and the
  // infinities lie beyond them and clamp. NaN has no nearest limit and gives 0.
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {
      {7.9, 7},
      {-7.9, -7},
      {0.5, 0},
      {-0.5, 0},
      {151.5, 151},
      {-151.5, -151},
      {2147483647.9, kMax},
      {1e300, kMax},
      {-2147483648.9, kMin},
      {-1e300, kMin},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncToInt32(c.value), c.expected) << c.value;
  EXPECT_EQ(TruncToInt32(3.99f), 3);
  EXPECT_EQ(TruncToInt32(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(TruncToInt32(3e9f), kMax);
}

TEST(IdleMath, SaturatingAddStopsAtTheLimits) {
  EXPECT_EQ(SaturatingAdd(1, 2), 3);
  EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
  EXPECT_EQ(SaturatingAdd(kMin, -1), kMin);
  // Opposite limits don't saturate: 2147483647 - 2147483648 = -1.
  EXPECT_EQ(SaturatingAdd(kMax, kMin), -1);
}

}  // namespace
}  // namespace game

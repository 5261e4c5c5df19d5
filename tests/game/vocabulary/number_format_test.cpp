/*
 * Fixes the exact text that numbers turn into. General formatting rounds to 15 significant digits
 * for a double and 7 for a float, and switches to an exponent for large or tiny values. Fixed
 * formatting first rounds to those same digits and then to the wanted decimals, halves going away
 * from zero.
 */
#include "game/vocabulary/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace game {
namespace {

struct DoubleCase {
  double value;
  const char* text;
};

TEST(NumberFormat, DoubleUsesFifteenSignificantDigits) {
  // The switch to an exponent is tested from both sides: 999999999999999 has 15 digits and stays
  // plain while 1e15 needs 16, and 0.0001 stays plain while 0.00001 becomes 1E-05. Negative zero
  // loses its sign.
  const DoubleCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-250.0, "-250"},
      {1.5, "1.5"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E+15"},
      {1.5e15, "1.5E+15"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {-0.000015, "-1.5E-05"},
      {1e100, "1E+100"},
      {2147483647.0, "2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(NumberFormat, FloatUsesSevenSignificantDigits) {
  EXPECT_EQ(FormatNumber(0.1f), "0.1");
  EXPECT_EQ(FormatNumber(1.0f / 3.0f), "0.3333333");
  EXPECT_EQ(FormatNumber(1234567.0f), "1234567");
  // Eight digits are one too many for a float, so 12345678 is rounded to 1.234568 and gets an
  // exponent.
  EXPECT_EQ(FormatNumber(12345678.0f), "1.234568E+07");
  EXPECT_EQ(FormatNumber(0.75f), "0.75");
}

TEST(NumberFormat, NonFiniteValuesHaveNames) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "Infinity");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity()), "-Infinity");
  EXPECT_EQ(FormatF2(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(NumberFormat, FixedRoundsHalvesAwayFromZeroAfterFifteenDigits) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.0, 2, "0.00"},           {1.0, 1, "1.0"},
      {2.675, 2, "2.68"},  // 2.67499999999999982236431605997495353221893310546875 in binary
      {1.005, 2, "1.01"},         {0.05, 1, "0.1"},
      {0.04, 1, "0.0"},           {0.005, 2, "0.01"},
      {0.0004, 2, "0.00"},        {9.96, 1, "10.0"},
      {-1.25, 1, "-1.3"},         {-0.001, 2, "0.00"},
      {12345.678, 2, "12345.68"}, {1e20, 2, "100000000000000000000.00"},
      {0.0123, 3, "0.012"},       {7.0, 0, "7"},
  };
  // For 2.675 the 15-digit step gives 2.67500000000000, a true half, which then rounds up to 2.68.
  // A negative value that rounds to zero, such as -0.001, prints without a sign.
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(NumberFormat, FixedFloatStartsFromSevenDigits) {
  // 0.1f is 0.100000001490116...; seven digits give exactly 0.1000000.
  EXPECT_EQ(FormatF2(0.1f), "0.10");
  EXPECT_EQ(FormatF1(2.25f), "2.3");
  // Seven digits give 1234.568, then two decimals give 1234.57.
  EXPECT_EQ(FormatF2(1234.5677f), "1234.57");
}

}  // namespace
}  // namespace game

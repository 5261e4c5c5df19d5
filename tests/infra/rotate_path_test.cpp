/*
 * Checks the arithmetic behind a closed path of points around a centre, with no world or object
 * involved. It covers the limits on the edge count, the placing of the points, the speed and the
 * order in which the legs are walked. A leg is a pair of point indices: StartLeg picks the first
 * one from a start index and a direction, and the two Next functions turn a finished leg into the
 * one that begins where it ended.
 */
#include "infra/rotate_path.h"

#include <gtest/gtest.h>

#include <cmath>

namespace infra {
namespace {

TEST(RotatePath, ClampsEdgesIntoTwoToNinety) {
  EXPECT_EQ(RotatePath::ClampEdges(1), 2);
  EXPECT_EQ(RotatePath::ClampEdges(-4), 2);
  EXPECT_EQ(RotatePath::ClampEdges(20), 20);
  EXPECT_EQ(RotatePath::ClampEdges(100), 90);
}

TEST(RotatePath, BuildsPointsEighteenDegreesApartForTwentyEdges) {
  const auto points = RotatePath::BuildPoints({1.0f, 0.5f, -2.0f}, 2.0f, 20);
  ASSERT_EQ(points.size(), 20u);
  // With 20 edges the step is 360 / 20 = 18 degrees, so point 5 lies at 90 degrees, straight along
  // z from the centre. The height stays that of the centre.
  for (int i = 0; i < 20; ++i) {
    const float angle = static_cast<float>(18 * i) * 0.017453292f;
    EXPECT_FLOAT_EQ(points[i].x, 1.0f + 2.0f * std::cos(angle)) << i;
    EXPECT_FLOAT_EQ(points[i].y, 0.5f) << i;
    EXPECT_FLOAT_EQ(points[i].z, -2.0f + 2.0f * std::sin(angle)) << i;
  }
  // Speed is the circumference of the true circle over the lap time, here about 12.57 / 10 =
  // 1.257, not the summed length of the straight legs.
  EXPECT_FLOAT_EQ(RotatePath::Speed(2.0f, 10.0f), 2.0f * 6.2831855f / 10.0f);
}

TEST(RotatePath, UsesWholeDegreeStepsWhenEdgesDoNotDivide360) {
  // 360 / 7 = 51 whole degrees: the last point sits at 306 degrees, the closing leg is longer.
  const auto points = RotatePath::BuildPoints({0, 0, 0}, 1.0f, 7);
  ASSERT_EQ(points.size(), 7u);
  // Six steps of 51 degrees make 306, which leaves 54 degrees for the closing leg.
  const float last = 306.0f * 0.017453292f;
  EXPECT_FLOAT_EQ(points[6].x, std::cos(last));
  EXPECT_FLOAT_EQ(points[6].z, std::sin(last));
}

// A start index outside the path is pulled to the nearest end before the direction is applied:
// with 20 points, 25 clockwise gives 19 to 18, and -1 counter-clockwise gives 0 to 1.
struct StartCase {
  int start;
  bool clockwise;
  int from;
  int to;
};

TEST(RotatePath, StartLegFollowsTheIndexAndItsEnds) {
  // 20 points: last = 19.
  const StartCase cases[] = {
      {5, true, 5, 4},  {0, true, 0, 19}, {-3, true, 0, 19}, {19, true, 19, 18}, {25, true, 19, 18},
      {5, false, 5, 6}, {0, false, 0, 1}, {-1, false, 0, 1}, {19, false, 19, 0}, {30, false, 19, 0},
  };
  for (const auto& c : cases) {
    const PathLeg leg = RotatePath::StartLeg(c.start, 20, c.clockwise);
    EXPECT_EQ(leg.from, c.from) << c.start << (c.clockwise ? " cw" : " ccw");
    EXPECT_EQ(leg.to, c.to) << c.start << (c.clockwise ? " cw" : " ccw");
  }
}

TEST(RotatePath, ClockwiseLegsWalkDownAndWrapThroughTheLastPoint) {
  // StartLeg takes the number of points, 5, but the Next functions take the last index, 4.
  const int last = 4;
  PathLeg leg = RotatePath::StartLeg(2, 5, true);  // 2 -> 1
  const int expected_to[] = {0, 4, 3, 2, 1, 0, 4};
  for (int to : expected_to) {
    const int reached = leg.to;
    leg = RotatePath::NextClockwise(leg, last);
    EXPECT_EQ(leg.from, reached);
    EXPECT_EQ(leg.to, to);
  }
}

TEST(RotatePath, CounterClockwiseLegsWalkUpAndWrapThroughPointZero) {
  const int last = 4;
  // Starts on the wrapping leg itself; the fifth step below crosses from 4 to 0 a second time.
  PathLeg leg = RotatePath::StartLeg(4, 5, false);  // 4 -> 0
  EXPECT_EQ(leg.from, 4);
  EXPECT_EQ(leg.to, 0);
  const int expected_to[] = {1, 2, 3, 4, 0, 1};
  for (int to : expected_to) {
    const int reached = leg.to;
    leg = RotatePath::NextCounterClockwise(leg, last);
    EXPECT_EQ(leg.from, reached);
    EXPECT_EQ(leg.to, to);
  }
}

}  // namespace
}  // namespace infra

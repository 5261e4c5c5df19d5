/*
 * Works out which points a walker on a closed polygon goes between, where those points lie and how
 * fast to walk. Legs are index pairs that wrap between the last point and point 0.
 */
#include "infra/rotate_path.h"

#include <algorithm>
#include <cmath>

namespace infra {

int RotatePath::ClampEdges(int edges) { return std::clamp(edges, kMinEdges, kMaxEdges); }

PathLeg RotatePath::StartLeg(int startIndex, int edges, bool clockwise) {
  const int last = edges - 1;
  PathLeg leg{startIndex, 0};
  if (clockwise) {
    leg.to = startIndex - 1;
    // With 20 edges, clockwise: start 5 gives 5 to 4, start 0 gives 0 to 19, and start 25 is
    // pulled back to 19 to 18.
    if (startIndex <= 0) {
      leg = {0, last};
    } else if (startIndex >= last) {
      leg = {last, last - 1};
    }
  } else {
    leg.to = startIndex + 1;
    if (startIndex < 0) {
      leg = {0, 1};
    } else if (startIndex >= last) {
      leg = {last, 0};
    }
  }
  return leg;
}

// The wrap takes two special legs. With last 19: {1, 0}, {0, 19}, {19, 18}, then plain decrements.
PathLeg RotatePath::NextClockwise(PathLeg leg, int last) {
  if (leg.to == 0) return {0, last};
  if (leg.to >= 1 && leg.from == 0) return {last, last - 1};
  return {leg.from - 1, leg.to - 1};
}

PathLeg RotatePath::NextCounterClockwise(PathLeg leg, int last) {
  if (leg.to == last) return {last, 0};
  if (leg.from == last) return {0, 1};
  return {leg.from + 1, leg.to + 1};
}

std::vector<PathPoint> RotatePath::BuildPoints(PathPoint center, float radius, int edges) {
  std::vector<PathPoint> points;
  if (edges <= 0) return points;
  points.reserve(static_cast<std::size_t>(edges));
  // For 7 edges the step is 51 degrees, the last point lies at 306 and the closing leg spans 54.
  const int step = 360 / edges;
  for (int i = 0; i < edges; ++i) {
    const float angle = static_cast<float>(step * i) * kDegToRad;
    points.push_back({center.x + radius * std::cos(angle), center.y, center.z + radius * std::sin(angle)});
  }
  return points;
}

// Circumference over period: radius 10 and 20 seconds give about 3.14.
float RotatePath::Speed(float radius, float period) { return radius * kTwoPi / period; }

}  // namespace infra

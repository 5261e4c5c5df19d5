#pragma once
// Path maths of the polygon mover (Rotate): the points of a circle cut into edges and the
// legs between them, clockwise or counter-clockwise. Plain values, no scene; any thread.

#include <vector>

namespace infra {

struct PathPoint {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// One leg of the path: the mover walks from point `from` to point `to`.
struct PathLeg {
  int from = 0;
  int to = 1;
};

class RotatePath {
 public:
  static constexpr int kMinEdges = 2;
  static constexpr int kMaxEdges = 90;
  // pi/180 as a 32-bit float, the factor the path angles use.
  static constexpr float kDegToRad = 0.017453292f;
  static constexpr float kTwoPi = 6.2831855f;

  // The point count actually used: `edges` clamped into 2..90.
  [[nodiscard]] static int ClampEdges(int edges);

  // The first leg when starting at `startIndex` on a path of `edges` (already clamped) points.
  [[nodiscard]] static PathLeg StartLeg(int startIndex, int edges, bool clockwise);

  // The leg after `leg` once its `to` point is reached; `last` is the last point's index.
  [[nodiscard]] static PathLeg NextClockwise(PathLeg leg, int last);
  [[nodiscard]] static PathLeg NextCounterClockwise(PathLeg leg, int last);

  // `edges` points around `center` in the horizontal plane, 360/edges whole degrees apart
  // (integer division, so the last leg is longer when edges does not divide 360).
  [[nodiscard]] static std::vector<PathPoint> BuildPoints(PathPoint center, float radius, int edges);

  // Units per second that walk the full circle in `period` seconds.
  [[nodiscard]] static float Speed(float radius, float period);
};

}  // namespace infra

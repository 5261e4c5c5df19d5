/*
 * Turns shapes and fill amounts into polygons and rectangles, with y growing upwards. The
 * functions keep no state; the radial fill sweeps angles around the centre and projects each onto
 * the rectangle's edge.
 */
#include "engine/ui/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {

std::vector<Vec2> ShapePolygon(Shape shape, const Rect& r, int segments) {
  switch (shape) {
    case Shape::Circle: {
      segments = std::max(8, segments);
      std::vector<Vec2> pts;
      pts.reserve(size_t(segments));
      Vec2 c = r.Center();
      for (int i = 0; i < segments; ++i) {
        // The last point stops one step short of the full turn, so the first is not repeated.
        double a = 2.0 * std::numbers::pi * i / segments;
        pts.push_back({c.x + float(std::cos(a)) * r.w * 0.5f, c.y + float(std::sin(a)) * r.h * 0.5f});
      }
      return pts;
    }
    case Shape::Triangle: return {{r.x, r.y}, {r.Right(), r.y}, {r.x + r.w * 0.5f, r.Top()}};
    case Shape::Diamond:
      return {
          {r.x + r.w * 0.5f, r.y}, {r.Right(), r.y + r.h * 0.5f}, {r.x + r.w * 0.5f, r.Top()}, {r.x, r.y + r.h * 0.5f}};
    case Shape::Rectangle:
    default: return {{r.x, r.y}, {r.Right(), r.y}, {r.Right(), r.Top()}, {r.x, r.Top()}};
  }
}

Rect FillRect(const Rect& r, FillMethod method, float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (method == FillMethod::Horizontal) return {r.x, r.y, r.w * amount, r.h};
  if (method == FillMethod::Vertical) return {r.x, r.y, r.w, r.h * amount};
  // None and Radial360 return the whole rectangle; the pie comes from RadialFillPolygon.
  return r;
}

namespace {

// Where the ray from the centre at angle `a` (radians, 0 = up, clockwise positive) leaves `r`.
Vec2 OnBoundary(const Rect& r, double a) {
  Vec2 c = r.Center();
  double dx = std::sin(a), dy = std::cos(a);
  double hw = r.w * 0.5, hh = r.h * 0.5;
  // The ray meets a vertical side at tx and a horizontal one at ty, and the nearer is the exit. A
  // ray parallel to a side gets a huge distance instead of a division by zero.
  double tx = std::abs(dx) > 1e-12 ? hw / std::abs(dx) : 1e30;
  double ty = std::abs(dy) > 1e-12 ? hh / std::abs(dy) : 1e30;
  double t = std::min(tx, ty);
  return {c.x + float(dx * t), c.y + float(dy * t)};
}

}  // namespace

std::vector<Vec2> RadialFillPolygon(const Rect& r, float amount, bool clockwise) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return {};
  const double total = 2.0 * std::numbers::pi * amount;
  const double sign = clockwise ? 1.0 : -1.0;
  // Sample the sweep, adding the four corner angles so the straight edges stay exact.
  std::vector<double> angles{0.0, total};
  // Angle from straight up to the top right corner. In a square it is 45 degrees, so a clockwise
  // amount of 0.25 gives the centre, top middle, top right corner and right middle.
  const double corner = std::atan2(r.w, r.h);
  for (double k : {corner, std::numbers::pi - corner, std::numbers::pi + corner, 2 * std::numbers::pi - corner})
    if (k < total) angles.push_back(k);
  std::sort(angles.begin(), angles.end());
  std::vector<Vec2> pts{r.Center()};
  // Angles are sorted as positive sweeps and signed only here, so both directions share the corner
  // list.
  for (double a : angles) pts.push_back(OnBoundary(r, sign * a));
  return pts;
}

}  // namespace engine::ui

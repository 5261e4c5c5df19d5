#pragma once
// Procedural shapes as polygons, and the part of a rectangle a fill amount uncovers (cool-down
// masks, bars). Canvas or field units; no state.

#include <cstdint>
#include <vector>

#include "engine/ui/geometry.h"

namespace engine::ui {

enum class Shape : std::int32_t { Rectangle = 0, Circle = 1, Triangle = 2, Diamond = 3 };

enum class FillMethod : std::int32_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// The outline of `shape` inscribed in `rect` (circles become ellipses in non-square rects).
// The triangle points up.
[[nodiscard]] std::vector<Vec2> ShapePolygon(Shape shape, const Rect& rect, int circleSegments = 40);

// Horizontal: the left part; Vertical: the bottom part (amount clamped to 0..1).
[[nodiscard]] Rect FillRect(const Rect& rect, FillMethod method, float amount);

// The pie of `rect` that a radial fill of `amount` covers, starting at 12 o'clock and turning
// clockwise (or counter-clockwise); its first point is the centre. Empty for amount <= 0.
[[nodiscard]] std::vector<Vec2> RadialFillPolygon(const Rect& rect, float amount, bool clockwise = true);

}  // namespace engine::ui

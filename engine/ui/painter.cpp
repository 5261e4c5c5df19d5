/*
 * Implements rectangle intersection and a painter that draws nothing but records calls for later
 * reading.
 */
#include "engine/ui/painter.h"

#include <algorithm>

namespace engine::ui {

Rect Rect::Intersect(const Rect& o) const {
  float l = std::max(x, o.x), b = std::max(y, o.y);
  float r = std::min(Right(), o.Right()), t = std::min(Top(), o.Top());
  // Rectangles that do not meet get size zero, not a negative one: x spans 0..10 and 20..30 give l
  // = 20, r = 10 and w = 0.
  return {l, b, std::max(0.0f, r - l), std::max(0.0f, t - b)};
}

void RecordingPainter::FillRect(const Rect& rect, Color color) {
  ++rects_;
  rectList_.emplace_back(rect, color);
}

void RecordingPainter::FillPolygon(const std::vector<Vec2>&, Color) { ++polygons_; }

bool RecordingPainter::DrawPicture(std::string_view, const Rect&, Color) {
  ++pictures_;
  // Success is reported for any path, so Image::Paint never falls back to its shape with this
  // painter.
  return true;
}

void RecordingPainter::DrawText(std::string_view utf8, const TextStyle& style, Vec2 topLeft) {
  texts_.push_back({std::string(utf8), style, topLeft});
}

std::string RecordingPainter::AllText() const {
  std::string out;
  for (const DrawnText& t : texts_) {
    if (!out.empty()) out += '\n';
    out += t.text;
  }
  return out;
}

void RecordingPainter::Clear() {
  rects_ = polygons_ = pictures_ = clips_ = 0;
  texts_.clear();
  rectList_.clear();
}

}  // namespace engine::ui

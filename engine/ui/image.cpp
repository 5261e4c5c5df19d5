/*
 * Fills an image's rectangle with a radial pie, a picture or a procedural shape, whichever applies
 * first.
 */
#include "engine/ui/image.h"

#include "engine/ui/painter.h"

namespace engine::ui {

void Image::Paint(IPainter& painter, const Rect& rect, float, Color tint) {
  Color c = color * tint;
  if (c.a <= 0.0f) return;
  // The pie is cut from the whole rectangle and ends the call, so a radial fill ignores both
  // sprite and shape.
  if (fillMethod == FillMethod::Radial360) {
    painter.FillPolygon(RadialFillPolygon(rect, fillAmount, fillClockwise), c);
    return;
  }
  Rect r = fillMethod == FillMethod::None ? rect : FillRect(rect, fillMethod, fillAmount);
  if (r.w <= 0.0f || r.h <= 0.0f) return;
  if (!sprite.empty()) {
    if (painter.DrawPicture(sprite, r, c)) return;
  }
  if (shape == Shape::Rectangle) painter.FillRect(r, c);
  else painter.FillPolygon(ShapePolygon(shape, r), c);
}

}  // namespace engine::ui

#pragma once
// A filled area: a picture from assets/ (by resource path, "ui/icon_gold"), or a procedural
// shape in `color`; a fill amount uncovers part of it (cool-down masks, bars). Main thread.

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/shapes.h"

namespace engine::ui {

class Image : public Behaviour<Image, Graphic> {
 public:
  Image() = default;
  explicit Image(Color c, Shape s = Shape::Rectangle) : shape(s) { color = c; }

  std::string sprite;  // empty: the shape in `color`
  Shape shape = Shape::Rectangle;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;  // 0..1, used when fillMethod is not None
  bool fillClockwise = true;

  void Paint(IPainter& painter, const Rect& rect, float scale, Color tint) override;
};

}  // namespace engine::ui

#pragma once
// Base of the widgets that draw something in their rectangle (Image, Text). `color` multiplies
// what is drawn; a Selectable on the same object adds its state tint. Main thread.

#include "engine/core/component.h"
#include "engine/ui/geometry.h"

namespace engine::ui {

class IPainter;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointer presses stop at this graphic (and reach the widget that owns it).
  bool raycastTarget = true;

  // Draws into `rect` (canvas units) with `tint` multiplied in; `scale` is the element's
  // accumulated scale (text sizes follow it).
  virtual void Paint(IPainter& painter, const Rect& rect, float scale, Color tint) = 0;
};

}  // namespace engine::ui

/*
 * Gives Button, Toggle and Slider their reactions to the pointer, and Toggle and Slider their
 * drawing. Buttons and toggles act on a release inside their rectangle, while a slider follows the
 * pointer from the press on. Toggle::SetIsOn and Slider::SetValue store a changed value before
 * calling the listeners, so a listener that reads the widget sees the new state.
 */
#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/painter.h"
#include "engine/ui/shapes.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

// --- Button ---

bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerUp(Vec2 p, const Rect& rect, bool inside) {
  Selectable::OnPointerUp(p, rect, inside);
  if (inside) Press();
}

// --- Toggle ---

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerUp(Vec2 p, const Rect& rect, bool inside) {
  Selectable::OnPointerUp(p, rect, inside);
  if (inside && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::PaintWidget(IPainter& painter, const Rect& rect, float, Color tint) {
  float side = std::min(rect.h, rect.w);
  // A square as large as the shorter side, at the left and centred vertically: a 200 by 40
  // rectangle gives a 40 by 40 box.
  Rect box{rect.x, rect.y + (rect.h - side) * 0.5f, side, side};
  painter.FillRect(box, boxColor * tint);
  if (isOn_) {
    float inset = side * 0.22f;
    painter.FillPolygon(
        ShapePolygon(Shape::Diamond, {box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}),
        checkColor * tint);
  }
}

// --- Slider ---

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
  // 0.25.
  return max_ == min_ ? 0.0f : std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

float Slider::Constrain(float v) const {
  // NaN would pass through the clamp unchanged.
  if (std::isnan(v)) v = min_;
  // std::clamp requires ordered bounds, and min_ may be greater than max_.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::SetRange(float minValue, float maxValue) {
  min_ = minValue;
  max_ = maxValue;
  // Fits the current value to the new range, which notifies the listeners if it changes.
  SetValue(value_);
}

void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  SetValue(value_);
}

void Slider::SetValue(float v) {
  float c = Constrain(v);
  if (c == value_) return;
  value_ = c;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

void Slider::SetFromPointer(Vec2 p, const Rect& rect) {
  if (!IsInteractable() || rect.w <= 0.0f) return;
  SetNormalizedValue(std::clamp((p.x - rect.x) / rect.w, 0.0f, 1.0f));
}

void Slider::OnPointerDown(Vec2 p, const Rect& rect) {
  Selectable::OnPointerDown(p, rect);
  SetFromPointer(p, rect);
}

void Slider::OnDrag(Vec2 p, const Rect& rect) { SetFromPointer(p, rect); }

void Slider::PaintWidget(IPainter& painter, const Rect& rect, float, Color tint) {
  float barH = showHandle ? std::max(4.0f, rect.h * 0.35f) : rect.h;
  Rect bar{rect.x, rect.y + (rect.h - barH) * 0.5f, rect.w, barH};
  painter.FillRect(bar, backgroundColor * tint);
  float t = normalizedValue();
  if (t > 0.0f) painter.FillRect({bar.x, bar.y, bar.w * t, bar.h}, fillColor * tint);
  if (showHandle) {
    float d = rect.h;
    // Centred on the value, so at either end half of the handle sticks out of the rectangle.
    painter.FillPolygon(ShapePolygon(Shape::Circle, {rect.x + rect.w * t - d * 0.5f, rect.y, d, d}),
                        handleColor * tint);
  }
}

}  // namespace engine::ui

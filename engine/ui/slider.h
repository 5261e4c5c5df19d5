#pragma once
// A horizontal slider (min, max, value, whole numbers) drawn as a bar with a fill and a
// handle; dragging sets the value. With `interactable` false and no handle it is a progress
// or health bar. Main thread.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Slider : public Behaviour<Slider, Selectable> {
 public:
  Color backgroundColor{0.18f, 0.18f, 0.22f, 1.0f};
  Color fillColor{0.95f, 0.65f, 0.15f, 1.0f};
  Color handleColor = Color::White();
  bool showHandle = true;
  UiEvent<float> onValueChanged;

  [[nodiscard]] float minValue() const { return min_; }
  [[nodiscard]] float maxValue() const { return max_; }
  [[nodiscard]] float value() const { return value_; }
  [[nodiscard]] bool wholeNumbers() const { return whole_; }
  // 0..1 position of the value between min and max (0 when they are equal).
  [[nodiscard]] float normalizedValue() const;

  // The value is kept inside the range (and whole when asked); changing the range or the
  // whole-number flag re-clamps it and notifies when that changes it.
  void SetRange(float minValue, float maxValue);
  void SetWholeNumbers(bool whole);
  // Clamps (and rounds) `v`; notifies onValueChanged when the stored value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

  void OnPointerDown(Vec2 p, const Rect& rect) override;
  void OnDrag(Vec2 p, const Rect& rect) override;
  [[nodiscard]] bool KeepsDrag() const override { return true; }
  void PaintWidget(IPainter& painter, const Rect& rect, float scale, Color tint) override;

 private:
  [[nodiscard]] float Constrain(float v) const;
  void SetFromPointer(Vec2 p, const Rect& rect);
  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool whole_ = false;
};

}  // namespace engine::ui

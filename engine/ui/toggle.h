#pragma once
// An on/off switch drawn as a box with a check mark at the left of its rectangle (a label may
// sit in a child Text). Main thread.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Toggle : public Behaviour<Toggle, Selectable> {
 public:
  Color boxColor{0.92f, 0.92f, 0.92f, 1.0f};
  Color checkColor{0.15f, 0.65f, 0.25f, 1.0f};
  UiEvent<bool> onValueChanged;

  [[nodiscard]] bool isOn() const { return isOn_; }
  // Notifies onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  void OnPointerUp(Vec2 p, const Rect& rect, bool inside) override;
  void PaintWidget(IPainter& painter, const Rect& rect, float scale, Color tint) override;

 private:
  bool isOn_ = false;
};

}  // namespace engine::ui

#pragma once
// Base of the widgets a player presses (Button, Toggle, Slider, InputField): the interactable
// flag, the state tint (a disabled widget and everything under it is drawn greyed and
// half-transparent) and the pointer hooks the UI system calls. Main thread.

#include "engine/core/component.h"
#include "engine/ui/geometry.h"
#include "engine/ui/input_event.h"

namespace engine::ui {

class IPainter;

class Selectable : public Component {
 public:
  bool interactable = true;
  Color normalTint = Color::White();
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.45f, 0.45f, 0.45f, 0.6f};

  // Interactable, enabled and on an active object.
  [[nodiscard]] bool IsInteractable() const;
  [[nodiscard]] bool pressed() const { return pressed_; }
  // The tint for this widget's subtree in its current state.
  [[nodiscard]] Color CurrentTint() const;

  // --- Called by the UI system (and the test input) ---
  virtual void OnPointerDown(Vec2 /*canvasPoint*/, const Rect& /*rect*/) { pressed_ = true; }
  virtual void OnDrag(Vec2 /*canvasPoint*/, const Rect& /*rect*/) {}
  // `inside`: released over this widget (a click), not dragged away.
  virtual void OnPointerUp(Vec2 /*canvasPoint*/, const Rect& /*rect*/, bool /*inside*/) { pressed_ = false; }
  // Whether a drag belongs to this widget (a slider) rather than to a scroll list around it.
  [[nodiscard]] virtual bool KeepsDrag() const { return false; }
  // Drawing of widgets that draw themselves (slider bar, toggle box, field frame); called
  // after the object's Graphic, before its children.
  virtual void PaintWidget(IPainter& /*painter*/, const Rect& /*rect*/, float /*scale*/, Color /*tint*/) {}
  void CancelPress() { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine::ui

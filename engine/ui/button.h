#pragma once
// A button: `onClick` runs when it is pressed and released over it while interactable.
// Main thread.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Behaviour<Button, Selectable> {
 public:
  UiEvent<> onClick;

  // Runs onClick when interactable; returns whether it ran.
  bool Press();
  void OnPointerUp(Vec2 p, const Rect& rect, bool inside) override;
};

}  // namespace engine::ui

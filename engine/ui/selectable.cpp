/*
 * Decides whether a widget can be used and which tint it is drawn with.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && enabled() && gameObject().activeInHierarchy(); }

Color Selectable::CurrentTint() const {
  // Disabled wins over a press still held.
  if (!interactable) return disabledTint;
  return pressed_ ? pressedTint : normalTint;
}

}  // namespace engine::ui

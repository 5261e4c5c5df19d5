#pragma once
// The RGBA colour (0-to-1 scale) that the game's rules hand to texts and toasts: the engine's
// own colour, so a rule's colour reaches the drawing unchanged. Values above 1 are kept as given
// (the drawing saturates them).

#include "engine/ui/geometry.h"

namespace game {

using IdleColor = engine::ui::Color;

}  // namespace game

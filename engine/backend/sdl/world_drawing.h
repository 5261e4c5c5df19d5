#pragma once
// One frame of a world as the window shows it: the field's shapes, the world-space canvases
// (health bars), the field's texts (damage numbers) over both, then the screen UI. Main thread.

#include "engine/ui/geometry.h"

namespace engine {
class World;
}

namespace engine::sdl {

class SdlPainter;

// Starts the painter's frame (cleared to `clear`) and draws everything; does not present.
void DrawWorldFrame(World& world, SdlPainter& painter, ui::Color clear);

}  // namespace engine::sdl

#pragma once
// The demo scene the game shows until its own scenes arrive: monsters (circles) walking around
// a bow (a triangle) that fires volleys of arrows, damage numbers, and a UI with the stage
// line, a slider for the angle between arrows, a nickname field and buttons. Main thread.

#include <string>

#include "engine/ui/field_view.h"

namespace engine {
class World;
}

namespace idle_archer {

inline constexpr const char* kDemoScene = "Demo";

struct DemoSettings {
  bool sound = true;  // the sound button's first state
};

// Registers the scene "Demo" (builds the field and loads assets/ui/demo.json) and wires the
// field input hook of the world's UI (a tap on the field fires a volley towards it).
void RegisterDemoScene(engine::World& world, const DemoSettings& settings);

// How the demo's field is seen: the bow a little above the screen's middle, between the top
// bar and the bottom panel.
[[nodiscard]] engine::ui::FieldCamera DemoCamera();

}  // namespace idle_archer

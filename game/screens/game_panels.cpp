// The game's panels and their places in the main screen's menu. A new panel adds one line.

#include "game/screens/panel_registry.h"

namespace game::screens {

void RegisterGamePanels() {
}

}  // namespace game::screens

#pragma once
// The scene "Game" as the player sees it: the battle field (game::GameScene) with the main
// screen and its panels over it. Main thread.

#include <string>

#include "game/screens/main_ui.h"

namespace game::screens {

class ScreensScene {
 public:
  struct Options {
    MainUI::Options main;
    std::string startPanel;  // a registered panel name to open at start; empty: none
  };
  // Registers "Game" (replacing the field-only registration) and the game's panels.
  static void Register(Options options);
};

}  // namespace game::screens

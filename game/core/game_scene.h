#pragma once
// The game scene "Game": the battle field built from the layout assets/scenes/game.json (the
// bow, the pet, monster and projectile templates, spawn points, the stage manager and the
// audio manager). Main thread only.

#include <stdexcept>
#include <string>

namespace game {

// A scene layout that is missing or malformed; the text names the file and the field.
class SceneLayoutError : public std::runtime_error {
 public:
  explicit SceneLayoutError(const std::string& text) : std::runtime_error(text) {}
};

class GameScene {
 public:
  static constexpr const char* kName = "Game";
  static constexpr const char* kLayoutPath = "scenes/game";

  // Registers the scene "Game" with the current world's scene manager.
  static void Register();
  // Fills the active scene from the layout; throws SceneLayoutError on a bad layout.
  static void Build();
};

}  // namespace game

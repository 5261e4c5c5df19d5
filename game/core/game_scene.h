#pragma once
// The game scene "Game": the battle field built from the layout assets/scenes/game.json (the
// bow, the pet, monster and projectile templates, spawn points, the stage manager and the
// audio manager). Main thread only.

#include "game/core/game_scene_layout.h"

namespace game {

class GameScene {
 public:
  static constexpr const char* kName = "Game";
  static constexpr const char* kLayoutPath = "scenes/game";

  // Registers the scene "Game" with the current world's scene manager.
  static void Register();
  // Fills the active scene from the layout; throws SceneLayoutError on a bad layout, before
  // anything is built.
  static void Build();
  // Fills the active scene from a checked layout.
  static void Build(const GameSceneLayout& layout);
};

}  // namespace game

#pragma once
// The checked layout of the game scene (assets/scenes/game.json): every number, colour and
// shape the builder needs, read and checked before anything is built. Main thread.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/geometry.h"
#include "engine/ui/shapes.h"

namespace game {

// A scene layout that is missing or malformed; the text names the file and the field.
class SceneLayoutError : public std::runtime_error {
 public:
  explicit SceneLayoutError(const std::string& text) : std::runtime_error(text) {}
};

// The bow or the pet: a body with a muzzle child and an attack clip with a release point.
struct ShooterLayout {
  engine::Vector3 position;
  engine::ui::Vec2 size;
  engine::ui::Color colour;
  engine::Vector3 muzzleOffset;
  float clipLength = 0.0f;
  float releaseTime = 0.0f;
};

// The monsters' circle around the bow.
struct PathLayout {
  engine::Vector3 centre;
  float radius = 0.0f;
  std::int32_t edges = 0;
  float period = 0.0f;  // seconds per round, above 0
  bool clockwise = true;
  bool gameTime = false;
};

struct MonsterLayout {
  std::string name;
  engine::ui::Shape shape = engine::ui::Shape::Circle;
  engine::ui::Color colour;
  engine::ui::Vec2 size;
  float triggerRadius = 0.0f;
  std::int32_t money = 0;
};

struct DamageTextLayout {
  std::int32_t fontSize = 0;
  engine::ui::Color colour;
  engine::Vector3 nodeOffset;
  float nodeScale = 1.0f;
};

struct HealthBarLayout {
  engine::Vector3 offset;
  engine::ui::Vec2 size;
  engine::ui::Color colour;
  engine::ui::Color backColour;
};

struct ProjectileLayout {
  std::string name;
  engine::ui::Color colour;
  engine::ui::Vec2 size;
  float speed = 0.0f;
  float radius = 0.0f;
  std::int32_t index = 0;  // the arrow kind it stands for
  float angle = 0.0f;      // the pet's fan angle
};

struct GroundLayout {
  float pathWidth = 0.0f;
  engine::ui::Color pathColour;
  engine::ui::Color floorColour;
};

struct WallsLayout {
  float radius = 0.0f;
  std::int32_t count = 0;  // at least 3
  float length = 0.0f;
  float thickness = 0.0f;
  engine::ui::Color colour;
};

struct ToastLayout {
  std::int32_t fontSize = 0;
  engine::Vector3 position;
  float scale = 1.0f;
};

struct CameraLayout {
  engine::Vector3 centre;
  float unitsPerPixel = 0.0f;
  float heightFactor = 0.0f;
};

struct GameSceneLayout {
  std::vector<std::string> sounds;
  engine::ui::Color hitColour;
  engine::ui::Vec2 hitSize;
  DamageTextLayout damageText;
  PathLayout path;
  HealthBarLayout healthBar;
  std::vector<MonsterLayout> monsters;   // at least one
  std::vector<ProjectileLayout> arrows;  // one per arrow kind, in kind order
  ProjectileLayout petProjectile;
  GroundLayout ground;
  WallsLayout walls;
  engine::Vector3 idleSpawnPoint;
  std::vector<engine::Vector3> challengePoints;  // at least ten
  ShooterLayout bow;
  ShooterLayout pet;
  ToastLayout toast;
  CameraLayout camera;

  // The layout in `json`; throws SceneLayoutError naming `path` and the first bad field.
  [[nodiscard]] static GameSceneLayout Parse(std::string_view json, std::string_view path);
  // The layout resource `path`; throws SceneLayoutError when it is missing or bad.
  [[nodiscard]] static GameSceneLayout Load(std::string_view path);
};

}  // namespace game

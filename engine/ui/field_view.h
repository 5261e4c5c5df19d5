#pragma once
// The battle field seen from above: objects with a ShapeRenderer are drawn as flat shapes on
// the x–z plane, objects with a TextMesh (damage numbers) as text at their position. Height
// (y) lifts a thing up the screen by `heightFactor`, so rising numbers rise. Both backends
// draw through the same code; only the painter differs. Main thread.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/geometry.h"
#include "engine/ui/shapes.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class IPainter;

// A flat procedural shape in world units: `size` along the object's x and z (scaled by its
// world scale), turned with the object (a triangle points along its forward, +z).
class ShapeRenderer : public Behaviour<ShapeRenderer> {
 public:
  ShapeRenderer() = default;
  ShapeRenderer(Shape s, Color c, Vec2 sz) : shape(s), color(c), size(sz) {}

  Shape shape = Shape::Circle;
  Color color = Color::White();
  Vec2 size{1.0f, 1.0f};
  std::string sprite;    // a picture drawn upright over the shape's bounds instead; the shape if missing
  int sortingOrder = 0;  // higher draws later (on top); equal: lower height first
  // Seldom changes (the ground, the walls): while it and every static shape drawn before it
  // stay the same, a painter may draw them all from one kept picture. Only static shapes
  // that come first in the drawing order are kept.
  bool isStatic = false;
};

// Text drawn at its object's position in the field (a 3D text mesh): the damage numbers.
// The drawn size is fontSize × the object's world scale x, in canvas units.
class TextMesh : public Behaviour<TextMesh> {
 public:
  std::string text;
  Color color = Color::White();
  int fontSize = 36;
  bool bold = false;
  HAlign anchor = HAlign::Center;  // the position is the text's centre (or left/right end)
};

struct FieldCamera {
  Vector3 centre{0.0f, 0.0f, 0.0f};  // world point at the canvas centre
  float unitsPerPixel = 0.05f;       // world units per canvas unit
  float heightFactor = 1.0f;         // screen lift per unit of height

  [[nodiscard]] Vec2 ToCanvas(Vector3 world, Vec2 canvasSize) const;
  [[nodiscard]] Vector3 ToWorld(Vec2 canvasPoint, Vec2 canvasSize) const;  // on the y = 0 plane
};

enum class FieldLayer : int { All = 0, Shapes = 1, Texts = 2 };

// Draws every ShapeRenderer, then every TextMesh, of the loaded scenes of `world` (or only one
// of the two layers, so that the backend can put health bars between them).
void DrawField(World& world, IPainter& painter, const FieldCamera& camera, Vec2 canvasSize,
               FieldLayer layer = FieldLayer::All);

// The world's field camera, shared by the backend that draws and the game code that turns a
// tap (canvas point) into a field position: world.Service<ui::FieldView>().camera.
class FieldView final : public WorldSystem {
 public:
  explicit FieldView(World& world) : world_(world) {}
  FieldCamera camera;
  void Draw(IPainter& painter, Vec2 canvasSize, FieldLayer layer = FieldLayer::All) {
    DrawField(world_, painter, camera, canvasSize, layer);
  }

 private:
  World& world_;
};

}  // namespace engine::ui

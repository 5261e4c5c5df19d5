// The field drawn by SdlPainter (static shapes kept in a layer, polygons batched) against the
// same field drawn polygon by polygon straight to the renderer, pixel for pixel.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/backend/sdl/sdl_painter.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/field_view.h"
#include "sdl_test_canvas.h"

namespace engine::sdl {
namespace {

using testing::SdlCanvas;

// Each polygon as its own blended SDL_RenderGeometry call; nothing kept.
class DirectPainter final : public ui::IPainter {
 public:
  // SDL_RenderGeometry without a texture blends by the renderer's draw mode, so it must be set
  // here or translucent shapes would come out opaque.
  explicit DirectPainter(SDL_Renderer* r) : renderer_(r) { SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND); }
  [[nodiscard]] const ui::IFontMetrics& Metrics() const override { return metrics_; }
  // FillRect, like the other empty overrides, draws nothing: the reference picture consists of
  // polygons alone.
  void FillRect(const ui::Rect&, ui::Color) override {}
  void FillPolygon(const std::vector<ui::Vec2>& points, ui::Color color) override {
    std::vector<SDL_Vertex> v;
    const SDL_Color c{color.R8(), color.G8(), color.B8(), color.A8()};
    // Field coordinates grow upwards and SDL's downwards, so y = 30 becomes row 170.
    for (const ui::Vec2& p : points) v.push_back({{p.x, kHeight - p.y}, c, {0, 0}});
    std::vector<int> idx;
    // Cuts the polygon into a fan around point 0: four points give 0,1,2 and 0,2,3. This holds for
    // convex shapes; fewer than three points give no triangle.
    for (int i = 1; i + 1 < int(points.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
  }
  bool DrawPicture(std::string_view, const ui::Rect&, ui::Color) override { return false; }
  void DrawText(std::string_view, const ui::TextStyle&, ui::Vec2) override {}
  void PushClip(const ui::Rect&) override {}
  void PopClip() override {}
  // Has to equal the height of the test's canvas, or the reference would be shifted against the
  // painter's picture.
  static constexpr float kHeight = 200;

 private:
  SDL_Renderer* renderer_;
  ui::FixedFontMetrics metrics_;
};

// Row by row from the top, without alpha, so two frames compare with a plain ==.
std::vector<Uint32> Pixels(const SdlCanvas& c) {
  const SDL_Surface* s = c.Surface();
  std::vector<Uint32> out;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) out.push_back(c.Pixel(x, y) & 0xFFFFFF);
  return out;
}

// `still` marks the shape as static, which lets the painter keep it in its layer. `order` decides
// what covers what.
ui::ShapeRenderer& Shape(const char* name, ui::Shape shape, ui::Color colour, float size, Vector3 at, bool still,
                         int order = 0) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetPosition(at);
  auto& s = go.AddComponent<ui::ShapeRenderer>(shape, colour, ui::Vec2{size, size});
  s.isStatic = still;
  s.sortingOrder = order;
  return s;
}

TEST(SdlPainter, KeptFieldLayerAndBatchedShapesDrawTheSamePixels) {
  World world;
  ui::ShapeRenderer& floor = Shape("floor", ui::Shape::Circle, ui::Color::Bytes(40, 90, 40), 30, {}, true, -2);
  // Translucent and static, so blending also has to come out right inside the kept layer, where it
  // lies over the floor.
  Shape("haze", ui::Shape::Circle, ui::Color::Bytes(200, 200, 255, 90), 14, {3, 0, 2}, true, -1);
  Shape("wall", ui::Shape::Rectangle, ui::Color::Bytes(120, 100, 80), 6, {-8, 0, 0}, true);
  GameObject& monster = Shape("monster", ui::Shape::Diamond, ui::Color::Red(), 4, {2, 0, 1}, false).gameObject();
  // Translucent over the moving monster, so batching must not change the order in which the two
  // are blended.
  Shape("glow", ui::Shape::Circle, ui::Color::Bytes(255, 255, 0, 128), 5, {3, 0, 1}, false);
  Shape("arrow", ui::Shape::Triangle, ui::Color::White(), 2, {-2, 0, -1}, false);
  // Static, but sorted above the moving shapes. Merging it into the layer beneath them would hide
  // it where they overlap.
  Shape("late wall", ui::Shape::Rectangle, ui::Color::Blue(), 3, {6, 0, -4}, true, 5);  // after moving shapes
  ui::FieldCamera camera;
  // Ten pixels to a unit, so the canvas shows 36 by 20 units and the floor of size 30 runs past
  // its top and bottom.
  camera.unitsPerPixel = 0.1f;
  const ui::Color clear = ui::Color::Bytes(10, 20, 30);

  SdlCanvas kept(360, 200);
  // Both painters draw on the same renderer, so a difference comes from how they draw and not from
  // the target.
  DirectPainter reference(kept.Renderer());
  // Draws the world twice in its present state, first with the reference and then with the painter
  // under test. Begin clears the canvas in between, so nothing of the first picture can stand in
  // for the second.
  const auto frame = [&] {
    kept.Begin(clear);
    ui::DrawField(world, reference, camera, {360, 200});
    kept.Finish();
    const std::vector<Uint32> expected = Pixels(kept);
    kept.Begin(clear);
    ui::DrawField(world, kept.Painter(), camera, {360, 200});
    kept.Finish();
    return Pixels(kept) == expected;
  };
  EXPECT_TRUE(frame()) << "first frame: the layer is drawn";
  monster.transform().SetPosition({4, 0, 3});
  EXPECT_TRUE(frame()) << "second frame: the kept layer is reused";
  // Two frames, one layer drawing: moving a shape that is not static must leave the layer alone.
  EXPECT_EQ(kept.Painter().LayerRedraws(), 1u);
  // Changed directly on the component, with no call to the painter, which has to notice the new
  // colour by itself.
  floor.color = ui::Color::Bytes(90, 40, 40);
  EXPECT_TRUE(frame()) << "a static shape changed";
  EXPECT_EQ(kept.Painter().LayerRedraws(), 2u);
  // The layer holds the shapes as seen from one camera position, so a moved camera makes it stale
  // although no shape changed.
  camera.centre = {1, 0, 0};
  EXPECT_TRUE(frame()) << "the camera moved";
  EXPECT_EQ(kept.Painter().LayerRedraws(), 3u);
}

}  // namespace
}  // namespace engine::sdl

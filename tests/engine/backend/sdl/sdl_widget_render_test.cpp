// Widget trees drawn offscreen with the software renderer, checked pixel by pixel.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/field_view.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "sdl_test_canvas.h"

namespace engine::sdl {
namespace {

using testing::SdlCanvas;

// Gives every test its own world and a 360x200 canvas. The UI canvas size matches the surface
// size, so a rectangle passed to Box covers the same pixels when it is passed to CountNear; only y
// is flipped.
class SdlWidgetRender : public ::testing::Test {
 protected:
  SdlWidgetRender() : canvas(360, 200) {
    world.Service<ui::UiSystem>().SetCanvasSize({360, 200});
    root = &GameObject::Create("Canvas");
    root->AddComponent<ui::Canvas>();
  }
  // The zero vectors tie the box to its parent's lower left corner, so r is relative to the
  // parent: a child at {0, 0, w, h} covers a parent box of that size.
  GameObject& Box(std::string name, ui::Rect r, Transform* parent = nullptr) {
    GameObject& go = GameObject::Create(std::move(name), parent ? parent : &root->transform());
    auto& rt = go.AddComponent<ui::RectTransform>(ui::Vec2{0, 0}, ui::Vec2{0, 0}, ui::Vec2{0, 0}, ui::Vec2{r.w, r.h});
    rt.SetAnchoredPosition({r.x, r.y});
    return go;
  }
  ui::Text& Label(GameObject& go, std::string text, int size) {
    auto& t = go.AddComponent<ui::Text>(std::move(text), size, ui::Color::White());
    t.alignment = ui::HAlign::Left;
    return t;
  }
  void Render() {
    canvas.Begin(ui::Color::Black());
    world.Service<ui::UiSystem>().Draw(canvas.Painter());
    canvas.Finish();
  }

  World world;
  SdlCanvas canvas;
  GameObject* root;
};

TEST_F(SdlWidgetRender, ChineseLabelsDrawRealGlyphs) {
  ASSERT_TRUE(canvas.HasFont());
  Label(Box("a", {0, 100, 120, 100}), "第", 64);
  Label(Box("b", {120, 100, 120, 100}), "关", 64);
  Label(Box("c", {240, 100, 120, 100}), "\U000E0FFF", 64);  // not in the font: its box
  Render();
  // Collects one bit per pixel of a rectangle, set where the pixel is bright. The text is white on
  // black, so the blue channel alone is enough. With y up, {0, 100, 120, 100} becomes surface rows
  // 0 to 99.
  auto ink = [&](ui::Rect r) {
    std::vector<bool> bits;
    for (int y = int(200 - r.Top()); y < int(200 - r.y); ++y)
      for (int x = int(r.x); x < int(r.Right()); ++x) bits.push_back((canvas.Pixel(x, y) & 0xFF) > 100);
    return bits;
  };
  auto di = ink({0, 100, 120, 100}), guan = ink({120, 100, 120, 100}), box = ink({240, 100, 120, 100});
  auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
  auto differ = [](const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    // Both vectors come from rectangles of 120x100, so the index i is valid in b as well.
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  };
  EXPECT_GT(count(di), 200);
  EXPECT_GT(count(guan), 200);
  // If the font lacked both characters, the same box would be drawn twice and the difference would
  // be near 0.
  EXPECT_GT(differ(di, guan), 200);
  EXPECT_GT(differ(di, box), 200);
  EXPECT_GT(differ(guan, box), 200);
}

TEST_F(SdlWidgetRender, DisabledButtonLooksDifferent) {
  auto make = [&](std::string name, ui::Rect r, bool on) {
    GameObject& b = Box(std::move(name), r);
    b.AddComponent<ui::Image>(ui::Color::Bytes(224, 72, 62));
    b.AddComponent<ui::Button>().interactable = on;
    // The label is a child of the button, so its rectangle starts at the button's own corner.
    GameObject& label = Box("Text", {0, 0, r.w, r.h}, &b.transform());
    Label(label, "挑战", 40).alignment = ui::HAlign::Center;
  };
  make("on", {10, 50, 160, 100}, true);
  make("off", {190, 50, 160, 100}, false);
  Render();
  const int enabledRed = canvas.CountNear({10, 50, 160, 100}, 224, 72, 62, 8);
  const int disabledRed = canvas.CountNear({190, 50, 160, 100}, 224, 72, 62, 8);
  // The button covers 160 * 100 = 16000 pixels; more than half must keep the face colour, which
  // leaves room for the label.
  EXPECT_GT(enabledRed, 8000);
  EXPECT_EQ(disabledRed, 0);
  // The disabled face is a darker, muted version of the same colour.
  Uint32 off = canvas.Pixel(200, 60);
  // Pixel (200, 60) lies 10 pixels inside the left and top edges of the disabled button, clear of
  // the centred label. Red must be below the enabled 224 yet above the black background.
  EXPECT_LT(int((off >> 16) & 0xFF), 160);
  EXPECT_GT(int((off >> 16) & 0xFF), 20);
  EXPECT_GT(canvas.CountNear({10, 50, 160, 100}, 255, 255, 255, 30), 100);  // its label
}

TEST_F(SdlWidgetRender, RichTextColourShowsUp) {
  ASSERT_TRUE(canvas.HasFont());
  Label(Box("t", {0, 0, 360, 200}), "白字<color=#00FF00>绿色</color>", 60).alignment = ui::HAlign::Left;
  Render();
  // Full-width glyphs at size 60 are about 60 units wide, so the two white ones end near x = 120
  // and the green ones follow.
  EXPECT_GT(canvas.CountNear({0, 0, 120, 200}, 255, 255, 255, 20), 100);
  // Smoothed edges of white text are grey with equal channels, so they cannot count as green here.
  EXPECT_EQ(canvas.CountNear({0, 0, 120, 200}, 0, 255, 0, 60), 0);
  EXPECT_GT(canvas.CountNear({120, 0, 240, 200}, 0, 255, 0, 30), 100);
}

TEST_F(SdlWidgetRender, FieldShapesAndTextMeshesAreDrawnFromAbove) {
  GameObject& monster = GameObject::Create("monster");
  monster.transform().SetPosition({2, 0, 1});
  monster.AddComponent<ui::ShapeRenderer>(ui::Shape::Circle, ui::Color::Red(), ui::Vec2{2, 2});
  GameObject& number = GameObject::Create("damage");
  number.transform().SetPosition({-4, 0, 0});
  auto& mesh = number.AddComponent<ui::TextMesh>();
  mesh.text = "-123";
  mesh.color = ui::Color::Green();
  ui::FieldCamera camera;
  camera.unitsPerPixel = 0.1f;  // 10 canvas units per world unit, origin at the centre
  canvas.Begin(ui::Color::Black());
  ui::DrawField(world, canvas.Painter(), camera, {360, 200});
  canvas.Finish();
  // The circle's centre lands at canvas (200, 110): surface pixel (200, 90).
  EXPECT_EQ(canvas.Pixel(200, 90) & 0xFFFFFF, 0xFF0000u);
  // The circle is 2 world units wide, so its radius is 10 pixels; this point is 30 rows above its
  // centre and must stay background.
  EXPECT_EQ(canvas.Pixel(200, 60) & 0xFFFFFF, 0u);
  // World x = -4 lands at canvas x = 180 - 40 = 140, the middle of this rectangle. The red circle
  // starts at about x = 190, outside it.
  EXPECT_GT(canvas.CountNear({100, 80, 80, 40}, 0, 255, 0, 60), 30);
  // Scaled to nothing, the number is not drawn.
  number.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  // Clearing again removes the digits of the first drawing, which would otherwise still be
  // counted.
  canvas.Begin(ui::Color::Black());
  ui::DrawField(world, canvas.Painter(), camera, {360, 200});
  canvas.Finish();
  EXPECT_EQ(canvas.CountNear({100, 80, 80, 40}, 0, 255, 0, 60), 0);
}

}  // namespace
}  // namespace engine::sdl

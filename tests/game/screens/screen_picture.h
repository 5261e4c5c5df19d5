#pragma once
// Pixel checks of a screen: the world's UI drawn offscreen (software renderer, the Chinese
// font) at the game's 720x1280, and the texts that do not fit their boxes. With the
// environment variable IDLE_SCREENSHOT_DIR set, each picture is also written there as
// NAME.png (how the screenshots in docs/ are made).

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/backend/sdl/screenshot.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/backend/sdl/sdl_test_canvas.h"

namespace game::screens::testing {

class ScreenPicture {
 public:
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;

  ScreenPicture() : canvas_(kWidth, kHeight) {}

  [[nodiscard]] bool HasFont() const { return canvas_.HasFont(); }
  // Draws every canvas of the current world; saves NAME.png when asked by the environment.
  void Draw(const std::string& name) {
    canvas_.Begin(engine::ui::Color::Black());
    engine::World::Current().Service<engine::ui::UiSystem>().Draw(canvas_.Painter());
    if (const char* dir = std::getenv("IDLE_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(engine::sdl::SaveScreenshotPng(canvas_.Renderer(), std::string(dir) + "/" + name + ".png", &error))
          << error;
    }
    canvas_.Finish();
  }
  // Pixels near (r, g, b) inside the object's rectangle.
  [[nodiscard]] int CountNear(const engine::GameObject& obj, int r, int g, int b, int tolerance = 40) const {
    return canvas_.CountNear(engine::ui::RectOf(obj), r, g, b, tolerance);
  }
  // Paths (from `root`) of the shown one-line texts wider than their boxes, after shrinking.
  [[nodiscard]] std::vector<std::string> Overflowing(engine::GameObject& root) {
    std::vector<std::string> found;
    Walk(root, "", found);
    return found;
  }

 private:
  void Walk(engine::GameObject& obj, const std::string& path, std::vector<std::string>& found) {
    if (!obj.activeSelf()) return;
    auto* text = obj.GetComponent<engine::ui::Text>();
    if (text != nullptr && !text->wrap && !text->text.empty()) {
      const engine::ui::IFontMetrics& metrics = canvas_.Painter().Metrics();
      const float width = engine::ui::RectOf(obj).w;
      const float scale = text->FitScale(metrics, width, 1.0f);
      if (text->LayoutFor(metrics, 0.0f, scale).width > width + 1.0f) found.push_back(path + " \"" + text->text + "\"");
    }
    for (std::size_t i = 0; i < obj.transform().childCount(); ++i) {
      engine::GameObject& child = obj.transform().GetChild(i)->gameObject();
      Walk(child, path.empty() ? child.name() : path + "/" + child.name(), found);
    }
  }

  engine::sdl::testing::SdlCanvas canvas_;
};

}  // namespace game::screens::testing

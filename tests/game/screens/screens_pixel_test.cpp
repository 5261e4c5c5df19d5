// Each screen drawn offscreen through the SDL backend's painter: its Chinese text leaves real
// glyphs on the pixels (the font is found and every layer of the screen reaches the painter).

#include <gtest/gtest.h>

#include <string>

#include "../../engine/backend/sdl/sdl_test_canvas.h"
#include "engine/ui/ui_system.h"
#include "screens_fixture.h"

namespace game::screens {
namespace {

struct ScreenText {
  const char* panel;  // empty: the main screen
  const char* path;   // a Chinese text of that screen
};

class ScreensPixelTest : public testing::ScreensTest, public ::testing::WithParamInterface<ScreenText> {};

TEST_P(ScreensPixelTest, DrawsItsChineseText) {
  const ScreenText& screen = GetParam();
  LoadGame();
  engine::GameObject& root = *screen.panel == '\0' ? Root() : Opened(screen.panel);
  Frames(1);
  auto* text = engine::ui::FindWidget<engine::ui::Text>(root, screen.path);
  ASSERT_NE(text, nullptr) << screen.path;
  ASSERT_FALSE(text->text.empty());
  engine::sdl::testing::SdlCanvas canvas(720, 1280);
  ASSERT_TRUE(canvas.HasFont());
  auto& ui = engine::World::Current().Service<engine::ui::UiSystem>();
  auto draw = [&] {
    canvas.Begin(engine::ui::Color::Black());
    ui.Draw(canvas.Painter());
    canvas.Finish();
  };
  draw();
  const engine::ui::Rect box = engine::ui::RectOf(text->gameObject());
  const Uint32 background = canvas.Pixel(int(box.x) + 1, int(1280 - box.Top()) + 1);
  const int inked = canvas.CountDiffering(box, background);
  const std::string shown = text->text;
  text->text.clear();
  draw();
  const int blank = canvas.CountDiffering(box, background);
  EXPECT_GT(inked - blank, 150) << "\"" << shown << "\" at " << screen.path;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensPixelTest,
                         ::testing::Values(ScreenText{"", MainUI::kStagePath}, ScreenText{"weapons", "m_root/0/name"},
                                           ScreenText{"shop", "m_root/0/name"}, ScreenText{"achievements", "m_root/0/name"},
                                           ScreenText{"daily", "m_root/第1天/天"},
                                           ScreenText{"challenges", "m_Views/千层塔/m_TaMax"},
                                           ScreenText{"offline", "奖励/m_pet"}),
                         [](const ::testing::TestParamInfo<ScreenText>& info) {
                           return std::string(*info.param.panel ? info.param.panel : "main");
                         });

}  // namespace
}  // namespace game::screens

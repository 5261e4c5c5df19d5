/*
 * Runs SdlApp on a hidden window and checks both directions: the frame it draws, read back from a
 * PNG, and SDL events that reach the UI. Input is pushed onto SDL's own queue and taken up by the
 * next Run, so each test pushes events first and then runs one frame. An earlier frame lays out
 * the UI, without which a click has nothing to hit. Fixed frame times keep the runs independent of
 * the clock.
 */
#include "engine/backend/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/headless/headless_loop.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::sdl {
namespace {

// A world with one red button in the middle of the canvas that counts its clicks.
struct ButtonWorld {
  // Declared first because the constructor creates objects, which need the loop's world to exist.
  HeadlessLoop loop;
  int clicks = 0;
  ButtonWorld() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<ui::Canvas>();
    GameObject& b = GameObject::Create("按钮", &canvas.transform());
    // Centred on the canvas and 200 by 100 in size. In a 720 by 1280 window it covers x 260 to 460
    // and y 590 to 690.
    b.AddComponent<ui::RectTransform>(ui::Vec2{0.5f, 0.5f}, ui::Vec2{0.5f, 0.5f}, ui::Vec2{0.5f, 0.5f},
                                      ui::Vec2{200, 100});
    b.AddComponent<ui::Image>(ui::Color::Red());
    // The listener keeps `this`, so a ButtonWorld must stay where it was built.
    b.AddComponent<ui::Button>().onClick.AddListener([this] { ++clicks; });
  }
};

TEST(SdlApp, RunsFramesOffscreenAndWritesTheLastAsPng) {
  ButtonWorld w;
  SdlApp app(w.loop.world());
  WindowOptions options;
  options.hidden = true;
  std::string error;
  ASSERT_TRUE(app.Open(options, false, &error)) << error;
  const auto path = std::filesystem::temp_directory_path() / "idle_sdl_app_test.png";
  // A picture left by an earlier run would otherwise pass for this one's.
  std::filesystem::remove(path);
  RunOptions run;
  run.maxFrames = 3;
  run.screenshotPath = path.string();
  run.fixedFrameTime = true;
  RunResult result = app.Run(run);
  EXPECT_EQ(result.frames, 3);
  ASSERT_TRUE(result.screenshotWritten) << result.error;
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // The PNG may load in another pixel layout. Converting it lets each pixel be read as one 32-bit
  // value.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(rgb->w, 720);
  EXPECT_EQ(rgb->h, 1280);
  // pitch is the row length in bytes, so a quarter of it is the row length in pixels. The mask
  // drops alpha.
  auto pixel = [&](int x, int y) { return static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF; };
  EXPECT_EQ(pixel(360, 640), 0xFF0000u);  // the button
  EXPECT_NE(pixel(10, 10), 0xFF0000u);    // the dark field around it
  SDL_FreeSurface(rgb);
  std::filesystem::remove(path);
}

TEST(SdlApp, MouseClickOnTheWindowPressesTheButtonAndMissesReachTheField) {
  ButtonWorld w;
  SdlApp app(w.loop.world());
  WindowOptions options;
  options.hidden = true;
  ASSERT_TRUE(app.Open(options, false, nullptr));
  int fieldTaps = 0;
  // The field gets the pointer events that no UI element took, so a tap on the button must not be
  // counted here.
  w.loop.world().Service<ui::UiSystem>().SetFieldInput([&](const ui::InputEvent& e) {
    if (e.type == ui::InputType::PointerUp) ++fieldTaps;
  });
  RunOptions one;
  one.maxFrames = 1;
  one.fixedFrameTime = true;
  app.Run(one);  // lays the UI out
  auto click = [](int x, int y) {
    // A click needs both halves. They are queued in this order, and both are handled in the next
    // frame.
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
    }
  };
  click(360, 640);  // window pixels, y down: the button in the middle
  click(20, 20);    // the field
  // One frame works through both clicks: the first goes to the button only, the second to the
  // field only.
  app.Run(one);
  EXPECT_EQ(w.clicks, 1);
  EXPECT_EQ(fieldTaps, 1);
}

TEST(SdlApp, TypedAndImeTextReachTheFocusedField) {
  HeadlessLoop loop;
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<ui::Canvas>();
  GameObject& f = GameObject::Create("账号", &canvas.transform());
  f.AddComponent<ui::RectTransform>(ui::Vec2{0.5f, 0.5f}, ui::Vec2{0.5f, 0.5f}, ui::Vec2{0.5f, 0.5f},
                                    ui::Vec2{400, 60});
  auto& field = f.AddComponent<ui::InputField>();
  SdlApp app(loop.world());
  WindowOptions options;
  options.hidden = true;
  ASSERT_TRUE(app.Open(options, false, nullptr));
  RunOptions one;
  one.maxFrames = 1;
  one.fixedFrameTime = true;
  app.Run(one);
  // Focus is gained by a real click on the field, which lies in the middle of the window.
  for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 360;
    e.button.y = 640;
    SDL_PushEvent(&e);
  }
  app.Run(one);
  ASSERT_TRUE(field.isFocused());
  // SDL sends text events only while text input is on, so focus has to switch it on.
  EXPECT_TRUE(SDL_IsTextInputActive());
  // Editing text is the input method's unfinished word. It shows as the composition and is not yet
  // part of the field's text.
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  // The event holds a fixed array, so the copy is bounded by its size.
  SDL_strlcpy(edit.edit.text, "zhong", sizeof(edit.edit.text));
  SDL_PushEvent(&edit);
  app.Run(one);
  EXPECT_EQ(field.composition(), "zhong");
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "中文", sizeof(text.text.text));
  SDL_PushEvent(&text);
  // Queued behind the text in the same frame. Order matters: Enter ends the focus, and text
  // arriving after it would have no field to go to.
  SDL_Event enter{};
  enter.type = SDL_KEYDOWN;
  enter.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&enter);
  app.Run(one);
  EXPECT_EQ(field.text(), "中文");
  EXPECT_FALSE(field.isFocused());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST(SdlApp, StopFlagEndsTheLoopBeforeAnyFrame) {
  ButtonWorld w;
  SdlApp app(w.loop.world());
  WindowOptions options;
  options.hidden = true;
  ASSERT_TRUE(app.Open(options, false, nullptr));
  // Set before Run starts, so the flag must be read ahead of the first frame; 0 frames, not 1, is
  // the proof.
  std::atomic<bool> stop{true};
  RunOptions run;
  run.stop = &stop;
  run.maxFrames = 100;
  EXPECT_EQ(app.Run(run).frames, 0);
}

TEST(SdlApp, MissingFontFailsWithThePackageName) {
  ButtonWorld w;
  SdlApp app(w.loop.world());
  WindowOptions options;
  options.hidden = true;
  // A configured font that does not exist makes Open fail, with an error that tells the user what
  // to install.
  options.font = "/no/such/font.ttc";
  std::string error;
  EXPECT_FALSE(app.Open(options, false, &error));
  EXPECT_NE(error.find("fonts-wqy-microhei"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::sdl

// The waiting screen as the window draws it when the network time cannot be had.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/backend/headless/headless_loop.h"
#include "engine/backend/sdl/sdl_app.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "game/data/simulated_date_source.h"
#include "game/data/start_scene.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace {

// Runs the start scene in a hidden window with a failing date source, then checks the result
// twice: the status text held by the scene object, and the pixels of the saved screenshot.
TEST(StartScreen, WindowShowsTheWaysOutWhenTheNetworkTimeFails) {
  engine::HeadlessLoop loop;
  platform::Ads::SetProvider(std::make_shared<platform::InstantAdProvider>());
  auto dates = std::make_shared<game::SimulatedDateSource>(1.7e9);
  // Failure is switched on before the scene loads, so no request can succeed first.
  dates->SetFailing(true);
  game::TimerCheckManager::SetDateSource(dates);
  game::StartScene::Register();
  engine::SceneManager::LoadScene(game::StartScene::kName);

  engine::sdl::SdlApp app(loop.world());
  engine::sdl::WindowOptions window;
  window.hidden = true;
  std::string error;
  ASSERT_TRUE(app.Open(window, false, &error)) << error;
  const auto path = std::filesystem::temp_directory_path() / "idle_start_screen_test.png";
  engine::sdl::RunOptions run;
  // The run ends by itself after 20 frames of fixed length and leaves the screenshot behind.
  run.maxFrames = 20;
  run.screenshotPath = path.string();
  run.fixedFrameTime = true;
  ASSERT_TRUE(app.Run(run).screenshotWritten);

  const auto* status = engine::Object::FindObjectOfType<game::StartStatus>();
  ASSERT_NE(status, nullptr);
  for (const char* way : {"--offline-clock", "--clock-url", "clock_url", "scripts/play"})
    EXPECT_NE(status->Shown().find(way), std::string::npos) << way << " in " << status->Shown();

  // Every line of that text is drawn: bright pixel rows over at least ten lines of text.
  SDL_Surface* png = IMG_Load(path.string().c_str());
  ASSERT_NE(png, nullptr) << IMG_GetError();
  // Converting to one known 32-bit layout lets the loop below read each pixel as a Uint32,
  // whatever format the PNG was loaded in.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(png);
  ASSERT_NE(rgb, nullptr);
  int rowsWithText = 0;
  for (int y = 0; y < rgb->h; ++y) {
    // pitch is the row length in bytes and can include padding, so the row start is computed on a
    // byte pointer before the cast.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
    for (int x = 0; x < rgb->w; ++x)
      if (((row[x] >> 8) & 0xFF) > 200) {
        // Bits 8 to 15 hold green in ARGB8888. A row counts once, at its first pixel with green
        // above 200, and the rest of it is skipped.
        ++rowsWithText;
        break;
      }
  }
  SDL_FreeSurface(rgb);
  std::filesystem::remove(path);
  // Ten lines with 18 bright rows each make 180; fewer rows mean that part of the text is missing.
  EXPECT_GT(rowsWithText, 10 * 18);

  // Both hooks are static and would outlast this test, so they are cleared for later tests in the
  // same process.
  platform::Ads::SetProvider(nullptr);
  game::TimerCheckManager::SetDateSource(nullptr);
}

}  // namespace

// The game: opens the window with the current scene, or runs the same loop headless.
//   idle_archer                          play in a window
//   idle_archer --headless [--frames N]  no window (until Ctrl+C without --frames)
//   idle_archer --screenshot out.png --frames N   N frames offscreen-capable, last one saved
//   idle_archer --panel weapons          opens a panel of the main screen at start

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <limits>

#include "apps/idle_archer/ad_overlay.h"
#include "apps/idle_archer/settings.h"
#include "apps/idle_archer/stop_signals.h"
#include "engine/backend/headless/headless_loop.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_manager.h"
#include "game/data/data_folder_lock.h"
#include "game/data/http_date_source.h"
#include "game/data/save_storage.h"
#include "game/session/content_check.h"
#include "game/session/save_file.h"
#include "game/session/save_writes.h"
#include "game/data/simulated_date_source.h"
#include "game/data/start_scene.h"
#include "game/data/timer_check_manager.h"
#include "game/screens/panel_registry.h"
#include "game/screens/screens_scene.h"
#include "net/client/account/account_panel.h"
#include "platform/ads/ads.h"
#include "platform/http/http_get.h"

#ifdef IDLE_ARCHER_WITH_SDL
#include "engine/backend/sdl/error_box.h"
#include "engine/backend/sdl/sdl_app.h"
#endif

namespace {

// The headless backend's loop: paced to real time until a signal stops it, or a number of
// frames. Those run as fast as possible once the network time is there; before, the start waits
// on the real world (the ad, the clock's answer), so its frames keep real time.
int RunHeadless(engine::HeadlessLoop& loop, int frames) {
  const auto stop = [] { return idle_archer::StopRequested().load(); };
  loop.SetPaced(true);
  if (frames <= 0) {
    loop.RunUntil(stop, std::numeric_limits<int>::max());
    return 0;
  }
  const auto started = [] {
    const game::TimerCheckManager* clock = game::TimerCheckManager::Existing();
    return clock != nullptr && clock->IsGetServerTime();
  };
  const int starting = loop.RunUntil([&] { return stop() || started(); }, frames);
  loop.SetPaced(false);
  loop.RunUntil(stop, frames - starting);
  return 0;
}

// A normal close of either backend: the save written, what the start still waited on logged,
// and a clock fetch still in flight cancelled and its thread joined now, while the TLS library
// is alive (left to the exit's static destructors, it met a library already cleaned up: a hang,
// or a crash at exit).
void CloseGame() {
  game::SaveFile::SaveOnExit();
  if (const std::string waiting = game::StartScene::StillWaitingReport(); !waiting.empty())
    engine::Debug::LogWarning(waiting);
  game::TimerCheckManager::SetDateSource(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Idle Archer: an idle archery game"};
  bool headless = false;
  std::string screenshot;
  int frames = 0;
  std::string assets, dataDir, font, server, clockUrl;
  bool offlineClock = false;
  int port = 0, fps = 0, width = 0, height = 0;
  std::optional<bool> sound;
  bool noVsync = false;
  std::string panel;
  game::screens::RegisterGamePanels();
  net::account::RegisterAccountPanel();
  const std::vector<std::string> panels = game::screens::PanelRegistry::Names();
  std::string panelList;
  for (const std::string& name : panels) panelList += (panelList.empty() ? "" : ", ") + name;
  cli.add_flag("--headless", headless, "Run the game loop with no window");
  cli.add_option("--screenshot", screenshot, "Write the last frame as a PNG and exit (with --frames)");
  cli.add_option("--frames", frames, "Number of frames to run, then exit")->check(CLI::PositiveNumber);
  cli.add_option("--assets", assets, "Content folder (default: the project's assets/)");
  cli.add_option("--data-dir", dataDir, "Folder for the save file and the player's settings.json");
  cli.add_option("--font", font, "Font file with Chinese glyphs (default: fontconfig's)");
  cli.add_option("--server", server, "Game server address");
  cli.add_option("--clock-url", clockUrl, "Web site whose Date header gives the network time (http or https)");
  cli.add_flag("--offline-clock", offlineClock, "Take the network time from this computer's clock (no network)");
  cli.add_option("--port", port, "Game server port")->check(CLI::Range(1, 65535));
  cli.add_option("--sound", sound, "Sound on or off (true/false)");
  cli.add_option("--fps", fps, "Frame cap without vsync")->check(CLI::Range(1, 1000));
  cli.add_option("--width", width, "Window width")->check(CLI::Range(100, 10000));
  cli.add_option("--height", height, "Window height")->check(CLI::Range(100, 10000));
  cli.add_flag("--no-vsync", noVsync, "Pace frames with the frame cap instead of vsync");
  cli.add_option("--panel", panel, "Open a panel of the main screen at start: " + panelList)
      ->check(CLI::IsMember(panels));
  CLI11_PARSE(cli, argc, argv);
  if (!screenshot.empty() && frames <= 0) frames = 60;
  if (!screenshot.empty() && headless) {
    std::fprintf(stderr, "idle_archer: --screenshot needs drawing; leave out --headless\n");
    return 2;
  }

  if (!assets.empty()) engine::Resources::SetAssetsRoot(assets);
  // Settings: shipped defaults, then the player's file in the data directory, then options.
  idle_archer::Settings settings;
  std::vector<std::string> problems;
  idle_archer::ApplySettingsFile(engine::Resources::AssetsRoot() + "/settings.json", settings, problems);
  if (!dataDir.empty()) settings.dataDir = dataDir;
  const std::string dir = idle_archer::ResolveDataDir(settings);
  idle_archer::ApplySettingsFile(dir + "settings.json", settings, problems);
  if (!dataDir.empty()) settings.dataDir = dataDir;
  if (!font.empty()) settings.font = font;
  if (!server.empty()) settings.serverHost = server;
  if (port > 0) settings.serverPort = port;
  if (!clockUrl.empty()) settings.clockUrl = clockUrl;
  if (sound) settings.sound = *sound;
  if (fps > 0) settings.fps = fps;
  if (width > 0) settings.windowWidth = width;
  if (height > 0) settings.windowHeight = height;
  if (noVsync) settings.vsync = false;
  for (const std::string& p : problems) engine::Debug::LogWarning("settings: " + p);
  // The account panel's client talks to the configured game server.
  net::account::ClientManager::SetServerAddress({settings.serverHost, settings.serverPort});
  engine::Resources::SetPersistentDataPath(idle_archer::ResolveDataDir(settings));
  // Broken content stops the game before it touches a save (a save would look unreadable).
  if (const std::vector<std::string> errors = game::ContentCheck::Run(); !errors.empty()) {
    std::string text = "The game's content is broken; nothing was loaded or saved:";
    for (const std::string& e : errors) text += "\n" + e;
    std::fprintf(stderr, "idle_archer: %s\n", text.c_str());
#ifdef IDLE_ARCHER_WITH_SDL
    if (!headless && screenshot.empty()) engine::sdl::ShowErrorBox("Idle Archer", text);
#endif
    return 3;
  }
  // One game per data folder: a second one would write the same save.
  std::string lockError;
  const auto folderLock = game::DataFolderLock::Acquire(engine::Resources::PersistentDataPath(), lockError);
  if (!folderLock) {
    std::fprintf(stderr, "idle_archer: %s\n", lockError.c_str());
    return 1;
  }
  game::SaveStorage::RemoveStaleTemporaries(engine::Resources::PersistentDataPath() + game::IdleManager::kSaveFileName);
  // Saves are encoded in the frame and written by a thread of their own; closing waits for them.
  game::SaveWrites::UseBackground(true);

  // The network clock asks the configured site (or, offline, this computer's clock).
  if (offlineClock) {
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    game::TimerCheckManager::SetDateSource(std::make_shared<game::SimulatedDateSource>(now));
  } else if (platform::IsFetchableUrl(settings.clockUrl)) {
    game::TimerCheckManager::SetDateSource(std::make_shared<game::HttpDateSource>(settings.clockUrl));
  } else {
    std::fprintf(stderr, "idle_archer: the clock URL \"%s\" (%s) is not a usable http(s) URL\n",
                 settings.clockUrl.c_str(), clockUrl.empty() ? "setting clock_url" : "--clock-url");
    return 2;
  }
  // Rewarded ads come from the stand-in SDK: loaded after a short delay, watched in the window.
  if (!settings.adUnit.empty()) platform::AdSdkManager::instance().SetUnitId(settings.adUnit);
  platform::StandInAdProvider::Options adOptions;
  adOptions.loadDelaySeconds = static_cast<float>(settings.adLoadSeconds);
  adOptions.showSeconds = headless ? 0.0f : static_cast<float>(settings.adShowSeconds);
  const auto adSdk = std::make_shared<platform::StandInAdProvider>(adOptions);
  platform::Ads::SetProvider(adSdk);

  idle_archer::InstallStopSignals();  // SIGINT, SIGTERM, SIGHUP: save and exit

  // One world for both backends: the headless loop's. The window only adds drawing and input.
  engine::HeadlessLoop loop;
  // The battle field with the main screen and its panels over it.
  game::screens::ScreensScene::Register({{settings.sound, settings.storeUrl}, panel});
  game::StartScene::Register();
  if (!headless) idle_archer::AdOverlay::Create(adSdk);
  engine::SceneManager::LoadScene(game::StartScene::kName);

  if (headless) {
    const int status = RunHeadless(loop, frames);
    CloseGame();  // the frames ran out, Ctrl+C, SIGTERM, SIGHUP
    return status;
  }

#ifdef IDLE_ARCHER_WITH_SDL
  engine::sdl::SdlApp app(loop.world());
  engine::sdl::WindowOptions window;
  window.width = settings.windowWidth;
  window.height = settings.windowHeight;
  window.vsync = settings.vsync;
  window.font = settings.font;
  window.hidden = !screenshot.empty();
  std::string error;
  if (!app.Open(window, settings.sound, &error)) {
    std::fprintf(stderr, "idle_archer: %s\n", error.c_str());
    return 1;
  }
  engine::sdl::RunOptions run;
  run.maxFrames = frames;
  run.screenshotPath = screenshot;
  run.stop = &idle_archer::StopRequested();
  run.fps = settings.fps;
  run.fixedFrameTime = !screenshot.empty();
  engine::sdl::RunResult result = app.Run(run);
  CloseGame();  // the window closed, or Ctrl+C / SIGTERM / SIGHUP
  if (!screenshot.empty()) {
    if (!result.screenshotWritten) {
      std::fprintf(stderr, "idle_archer: %s\n", result.error.empty() ? "no frame was drawn" : result.error.c_str());
      return 1;
    }
    std::printf("idle_archer: wrote %s after %d frames\n", screenshot.c_str(), result.frames);
  }
  return 0;
#else
  std::fprintf(stderr, "idle_archer: built without SDL; run with --headless\n");
  return 2;
#endif
}

/*
 * Joins the window, the audio device and the World into one loop. Open comes first, then Run,
 * which in each pass polls events, dispatches them to the UI, advances the world by a bounded
 * step, draws and presents. The destructor takes back the hooks that Open installed.
 */
#include "engine/backend/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>

#include "engine/backend/sdl/world_drawing.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/ui/input_field.h"
#include "engine/ui/system_browser.h"
#include "engine/ui/ui_system.h"

namespace engine::sdl {

SdlApp::SdlApp(World& world) : world_(world) {}

// Both hooks are set through static calls and would outlive this object. The device is detached
// here, before audio_, which it points to, is destroyed.
SdlApp::~SdlApp() {
  ui::SystemBrowser::SetOpener(nullptr);
  if (audio_) audio::Audio::SetDevice(nullptr);
}

bool SdlApp::Open(const WindowOptions& options, bool sound, std::string* error) {
  if (!window_.Open(options, error)) return false;
  world_.Service<ui::UiSystem>().SetCanvasSize(options.canvas);
  ui::SystemBrowser::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  // With sound off the audio device stays closed until the player switches sound on.
  audio_ = std::make_unique<SdlAudio>();
  if (sound) audio_->Open();
  audio::Audio::SetDevice(audio_.get());
  return true;
}

ui::FieldCamera& SdlApp::Camera() { return world_.Service<ui::FieldView>().camera; }

void SdlApp::DrawFrame() { DrawWorldFrame(world_, window_.Painter(), clearColor); }

RunResult SdlApp::Run(const RunOptions& options) {
  RunResult result;
  auto& ui = world_.Service<ui::UiSystem>();
  const int fps = std::clamp(options.fps, 1, 1000);
  const double frameSeconds = 1.0 / fps;
  const double freq = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  std::vector<ui::InputEvent> events;
  while (true) {
    if (options.stop && options.stop->load()) break;
    if (options.maxFrames > 0 && result.frames >= options.maxFrames) break;
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    events.clear();
    if (!window_.PollEvents(events)) break;
    for (const ui::InputEvent& e : events) ui.Dispatch(e);
    ui::InputField* field = ui.focusedField();
    // Runs after dispatch, so a click that moves the focus switches text input in the same frame.
    window_.SetTextInput(field != nullptr, field ? ui::RectOf(field->gameObject()) : ui::Rect{});

    double dt = options.fixedFrameTime ? frameSeconds : double(frameStart - last) / freq;
    last = frameStart;
    // The step is capped: after a two-second stall the world advances by 0.1 s, not by one large
    // jump.
    world_.Tick(float(std::clamp(dt, 0.0, 0.1)));
    DrawFrame();
    ++result.frames;
    const bool lastFrame = options.maxFrames > 0 && result.frames == options.maxFrames;
    if (lastFrame && !options.screenshotPath.empty()) {
      // Read before Present, because the back buffer's contents are undefined afterwards.
      result.screenshotWritten = window_.SaveScreenshot(options.screenshotPath, &result.error);
    }
    window_.Present();
    if (!options.fixedFrameTime && !window_.VsyncOn()) {
      double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
      // At 60 fps the budget is 16.67 ms; with 10 ms spent, the remaining 6.67 is cut to a 6 ms
      // delay.
      if (spent < frameSeconds) SDL_Delay(Uint32((frameSeconds - spent) * 1000.0));
    }
  }
  return result;
}

}  // namespace engine::sdl

#pragma once
// The SDL backend's frame loop around an engine World: events to the UI (the rest to the
// field input hook), world.Tick, then the battle field and the UI drawn, presented and paced
// (vsync, or a 60 frames-per-second limiter). Shares every scene and widget with the headless
// backend; only drawing and input are its own. Main thread only.

#include <atomic>
#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_window.h"
#include "engine/ui/field_view.h"

namespace engine {
class World;
}

namespace engine::sdl {

struct RunOptions {
  int maxFrames = 0;                        // 0: until the window closes or `stop` is set
  std::string screenshotPath;               // written from the last frame (needs maxFrames > 0)
  const std::atomic<bool>* stop = nullptr;  // checked once per frame (SIGINT/SIGTERM)
  int fps = 60;                             // frame cap when there is no vsync
  bool fixedFrameTime = false;              // 1/fps per frame instead of the measured time, no waiting
};

struct RunResult {
  int frames = 0;
  bool screenshotWritten = false;
  std::string error;  // the screenshot's failure, if any
};

class SdlApp {
 public:
  explicit SdlApp(World& world);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Opens the window and (with `sound`) the audio device, which becomes engine::audio's
  // current device. False with `error` when the window cannot open.
  bool Open(const WindowOptions& window, bool sound, std::string* error);

  RunResult Run(const RunOptions& options);
  // Draws one frame (field, then UI) without presenting it.
  void DrawFrame();

  [[nodiscard]] SdlWindow& Window() { return window_; }
  // The world's field camera (ui::FieldView).
  [[nodiscard]] ui::FieldCamera& Camera();
  ui::Color clearColor{0.07f, 0.08f, 0.11f, 1.0f};

 private:
  World& world_;
  SdlWindow window_;
  std::unique_ptr<SdlAudio> audio_;
};

}  // namespace engine::sdl

#pragma once
// The game's window: SDL2 video, a renderer (accelerated with vsync when it can, software
// otherwise or when SDL_RENDER_DRIVER asks for it), the fonts and the canvas painter, and events turned into
// ui::InputEvent. Without a display it falls back to SDL's offscreen or dummy video driver, so screenshots work on
// servers. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/backend/sdl/sdl_painter.h"
#include "engine/ui/input_event.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

struct WindowOptions {
  std::string title = "Idle Archer";
  int width = 720;
  int height = 1280;
  ui::Vec2 canvas{720, 1280};  // the content is scaled to fit the window
  bool vsync = true;
  bool hidden = false;         // no visible window (screenshots)
  bool forceSoftware = false;  // software renderer even when a GPU one exists
  std::string font;            // font file; empty: fontconfig's Chinese font
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens everything. False with `error` filled (SDL's reason, or the missing-font message
  // naming the package to install); nothing stays open then.
  bool Open(const WindowOptions& options, std::string* error);
  [[nodiscard]] bool IsOpen() const { return renderer_ != nullptr; }

  // Reads pending events; returns false once the window was closed (or SDL_QUIT arrived).
  bool PollEvents(std::vector<ui::InputEvent>& out);
  // Whether text entry (and the IME) is on; the UI turns it on while a field has focus.
  void SetTextInput(bool on, const ui::Rect& fieldRect = {});

  void BeginFrame(ui::Color clear) { painter_->BeginFrame(clear); }
  void Present();
  // The frame drawn so far as a PNG; call before Present().
  bool SaveScreenshot(const std::string& path, std::string* error);

  [[nodiscard]] SdlPainter& Painter() { return *painter_; }
  [[nodiscard]] const SdlFonts& Fonts() const { return fonts_; }
  [[nodiscard]] bool VsyncOn() const { return vsync_; }
  [[nodiscard]] const std::string& VideoDriver() const { return driver_; }
  [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }

 private:
  void Close();
  [[nodiscard]] ui::Vec2 WindowToCanvas(float x, float y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SdlFonts fonts_;
  std::unique_ptr<SdlPainter> painter_;
  bool vsync_ = false;
  bool textInput_ = false;
  ui::Rect textRect_{};
  bool videoStarted_ = false;
  bool mouseDown_ = false;
  std::string driver_;
};

}  // namespace engine::sdl

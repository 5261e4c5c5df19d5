/*
 * Builds a chain of video driver, window, renderer and painter, feeds SDL's events to the UI
 * through it, and shows or saves what was painted. Open goes forward along the chain, and Close
 * takes it down backwards, both after a failed window or renderer and from the destructor. Pointer
 * positions travel from window units to renderer pixels to canvas units, so polling, presenting
 * and screenshots need an Open that succeeded. The remembered text input state keeps repeated
 * requests from reaching SDL.
 */
#include "engine/backend/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/backend/sdl/font_finder.h"
#include "engine/backend/sdl/screenshot.h"
#include "engine/core/debug.h"

namespace engine::sdl {
namespace {

ui::Key ToKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return ui::Key::Backspace;
    case SDLK_DELETE: return ui::Key::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ui::Key::Enter;
    case SDLK_ESCAPE: return ui::Key::Escape;
    case SDLK_TAB: return ui::Key::Tab;
    case SDLK_LEFT: return ui::Key::Left;
    case SDLK_RIGHT: return ui::Key::Right;
    case SDLK_HOME: return ui::Key::Home;
    case SDLK_END: return ui::Key::End;
    default: return ui::Key::None;
  }
}

bool IsOffscreenDriver(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

// Said once when a window meant to be seen can only be drawn offscreen.
void WarnNoDisplay(const std::string& why) {
  Debug::LogWarning("No display (" + why +
                    "): the window is drawn offscreen and nobody can see it. Play on a desktop "
                    "(DISPLAY or WAYLAND_DISPLAY set), or under a virtual display "
                    "(xvfb-run -a scripts/play, with Debian's xvfb); --headless runs without a window.");
}

// Starts SDL video; without a display, SDL's offscreen and then dummy drivers are tried (SDL
// itself may also fall back to offscreen silently). `visible`: the window is meant to be seen.
bool StartVideo(std::string& driver, bool visible, std::string* error) {
  const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;  // asked for by the user
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    // SDL can return null here, and a std::string must not be built from null.
    driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (visible && !chosen && IsOffscreenDriver(driver)) WarnNoDisplay("SDL chose its " + driver + " video driver");
    return true;
  }
  // Kept before the retries because each failed start replaces SDL's error text; the warning and
  // the final error then tell why the first attempt failed.
  std::string first = SDL_GetError();
  for (const char* fallback : {"offscreen", "dummy"}) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, fallback);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      driver = fallback;
      if (visible) WarnNoDisplay(first);
      else
        Debug::Log(std::string("No display (") + first + "): drawing offscreen with the " + fallback + " video driver");
      return true;
    }
  }
  if (error) *error = "Cannot start SDL video: " + first;
  return false;
}

}  // namespace

SdlWindow::~SdlWindow() { Close(); }

void SdlWindow::Close() {
  // The painter was built on the renderer and the renderer on the window, so they go in that
  // order, before video stops. Cleared pointers make a second Close harmless, which matters
  // because Open, its failure paths and the destructor all call it.
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  // SDL counts the starts of a subsystem, so only a start made by this window is undone.
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

bool SdlWindow::Open(const WindowOptions& options, std::string* error) {
  Close();
  // The font is settled before video starts, so a missing one fails with no window or driver to
  // undo.
  FontLookup font = FindCjkFont(options.font);
  if (!font.path) {
    if (error) *error = font.error;
    return false;
  }
  if (!fonts_.Open(*font.path, error)) return false;
  // Touches are handled as touches; SDL's mouse events made from them would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (!StartVideo(driver_, !options.hidden, error)) return false;
  videoStarted_ = true;
  int width = options.width, height = options.height;
  SDL_Rect usable;
  // Hidden windows skip the fitting and keep the requested size, whatever screen is attached.
  if (!options.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
    // A portrait window taller than the screen is shrunk to fit, keeping its shape.
    float fit = std::min(float(usable.w) * 0.95f / float(width), float(usable.h) * 0.92f / float(height));
    // The tighter ratio wins: 720x1280 on a usable 1920x1040 gives 2.53 by width and 0.7475 by
    // height, so the window becomes 538x956. A ratio of 1 or more leaves the size alone, as
    // windows are not enlarged.
    if (fit < 1.0f) {
      width = std::max(100, int(float(width) * fit));
      height = std::max(100, int(float(height) * fit));
    }
  }
  Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ == nullptr) {
    if (error) *error = std::string("Cannot open the window: ") + SDL_GetError();
    Close();
    return false;
  }
  // The dummy driver has no GPU; elsewhere (offscreen too) an accelerated renderer is tried
  // first. SDL_RENDER_DRIVER=software pins the software one (tests do).
  const bool software = options.forceSoftware || driver_ == "dummy";
  if (!software) {
    renderer_ = SDL_CreateRenderer(
        window_, -1, Uint32(SDL_RENDERER_ACCELERATED) | (options.vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : 0u));
    vsync_ = renderer_ != nullptr && options.vsync;
  }
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // Reached when software was asked for or the accelerated renderer failed; this also clears a
    // value left by an earlier Open.
    vsync_ = false;
  }
  if (renderer_ == nullptr) {
    if (error) *error = std::string("Cannot create a renderer: ") + SDL_GetError();
    Close();
    return false;
  }
  painter_ = std::make_unique<SdlPainter>(renderer_, fonts_, options.canvas);
  // SDL may start with text input already on; stopping it matches textInput_, which begins as
  // false.
  SDL_StopTextInput();
  SDL_DisableScreenSaver();  // an idle game keeps the screen awake
  return true;
}

ui::Vec2 SdlWindow::WindowToCanvas(float x, float y) const {
  // Window coordinates to renderer output pixels (they differ on high-DPI screens).
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // A window 800 units wide with 1600 output pixels gives sx = 2, so x = 100 becomes pixel 200. A
  // zero size keeps the factor at 1 instead of dividing by zero.
  float sx = ww > 0 ? float(ow) / float(ww) : 1.0f, sy = wh > 0 ? float(oh) / float(wh) : 1.0f;
  return painter_->ToCanvas(x * sx, y * sy);
}

// Empties SDL's whole queue and appends to `out` without clearing it. Events queued behind a quit
// are still delivered in the call that returns false.
bool SdlWindow::PollEvents(std::vector<ui::InputEvent>& out) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ui::InputEvent ev;
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        painter_->DropCachedLayer();  // its texture's pixels are gone
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touch-made mouse events are dropped because the finger cases below report the same
        // touch. Right and middle buttons produce no input.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? ui::InputType::PointerDown : ui::InputType::PointerUp;
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        ev.position = WindowToCanvas(float(e.button.x), float(e.button.y));
        out.push_back(ev);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        ev.type = ui::InputType::PointerMove;
        ev.position = WindowToCanvas(float(e.motion.x), float(e.motion.y));
        out.push_back(ev);
        break;
      case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        int mx = 0, my = 0;
        // The wheel event is placed where the pointer is now, so the UI can tell what lies under
        // it.
        SDL_GetMouseState(&mx, &my);
        ev.type = ui::InputType::Wheel;
        ev.position = WindowToCanvas(float(mx), float(my));
        // Flipped ("natural") scrolling arrives with its sign reversed; negating it gives both
        // settings the same meaning, positive being away from the user.
        ev.wheel = float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        out.push_back(ev);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        int ww = 0, wh = 0;
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // units first: 0.5 across a 720-wide window is 360. WindowToCanvas then serves touch and
        // mouse alike.
        SDL_GetWindowSize(window_, &ww, &wh);
        ev.type = e.type == SDL_FINGERDOWN ? ui::InputType::PointerDown
                  : e.type == SDL_FINGERUP ? ui::InputType::PointerUp
                                           : ui::InputType::PointerMove;
        ev.position = WindowToCanvas(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
        // Only the low 15 bits of the finger id are kept, and adding 1 puts touch pointers in 1 to
        // 32768, never 0. Mouse events leave this field at its default.
        ev.pointer = 1 + int(e.tfinger.fingerId & 0x7FFF);
        out.push_back(ev);
        break;
      }
      case SDL_TEXTINPUT:
        ev.type = ui::InputType::TextInput;
        ev.text = e.text.text;
        out.push_back(ev);
        break;
      // This is the IME's unfinished composition, replaced by the next editing event; the
      // committed text comes as SDL_TEXTINPUT.
      case SDL_TEXTEDITING:
        ev.type = ui::InputType::TextEditing;
        ev.text = e.edit.text;
        out.push_back(ev);
        break;
      case SDL_KEYDOWN: {
        ui::Key key = ToKey(e.key.keysym.sym);
        // Keys without a ui::Key are dropped here, as typed characters come through SDL_TEXTINPUT.
        // Repeats of a held key are passed on like first presses.
        if (key == ui::Key::None) break;
        ev.type = ui::InputType::Key;
        ev.key = key;
        out.push_back(ev);
        break;
      }
      default: break;
    }
  }
  return open;
}

void SdlWindow::SetTextInput(bool on, const ui::Rect& fieldRect) {
  // Cheap to call every frame: staying off ignores the rectangle, and staying on does nothing
  // until the field moves or resizes, when the IME has to be told again.
  if (on == textInput_ && (!on || fieldRect == textRect_)) return;
  textInput_ = on;
  textRect_ = fieldRect;
  if (on) {
    const float scale = painter_->Scale();
    // The canvas measures y upwards and SDL downwards, so the field's top is taken from the canvas
    // height: with height 1280, top 300 and scale 0.5, y is (1280 - 300) * 0.5 = 490.
    SDL_Rect r{int(fieldRect.x * scale), int((painter_->CanvasSize().y - fieldRect.Top()) * scale),
               int(fieldRect.w * scale), int(fieldRect.h * scale)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// After presenting, SDL no longer guarantees the back buffer's contents, so the next frame must be
// drawn afresh and a screenshot has to be taken earlier.
void SdlWindow::Present() {
  painter_->EndFrame();
  SDL_RenderPresent(renderer_);
}

bool SdlWindow::SaveScreenshot(const std::string& path, std::string* error) {
  // Drawing still held by the painter must reach the renderer before its pixels are read.
  painter_->Flush();
  return SaveScreenshotPng(renderer_, path, error);
}

}  // namespace engine::sdl

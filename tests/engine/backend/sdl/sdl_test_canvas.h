#pragma once
// A software-rendered offscreen canvas for pixel tests: a surface, its renderer, the CJK font
// and an SdlPainter over them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/font_finder.h"
#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/backend/sdl/sdl_painter.h"

namespace engine::sdl::testing {

class SdlCanvas {
 public:
  SdlCanvas(int w, int h) {
    SDL_Init(0);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    FontLookup font = FindCjkFont("");
    if (font.path) fonts_.Open(*font.path, nullptr);
    painter_ = std::make_unique<SdlPainter>(renderer_, fonts_, ui::Vec2{float(w), float(h)});
  }
  ~SdlCanvas() {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  [[nodiscard]] bool HasFont() const { return fonts_.IsOpen(); }
  SdlPainter& Painter() { return *painter_; }
  SdlFonts& Fonts() { return fonts_; }
  SDL_Renderer* Renderer() { return renderer_; }
  void Begin(ui::Color clear = ui::Color::Black()) { painter_->BeginFrame(clear); }
  void Finish() {
    painter_->Flush();
    SDL_RenderPresent(renderer_);
  }

  // Pixel at (x, y) in surface coordinates (y down), as 0xAARRGGBB.
  [[nodiscard]] Uint32 Pixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
  }
  // Pixels in a canvas rectangle (y up) whose colour differs from `background`.
  [[nodiscard]] int CountDiffering(const ui::Rect& r, Uint32 background) const {
    int n = 0;
    for (int y = int(surface_->h - r.Top()); y < int(surface_->h - r.y); ++y)
      for (int x = int(r.x); x < int(r.Right()); ++x)
        if (x >= 0 && y >= 0 && x < surface_->w && y < surface_->h &&
            (Pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF))
          ++n;
    return n;
  }
  // Number of pixels whose colour is near (r, g, b).
  [[nodiscard]] int CountNear(const ui::Rect& r, int red, int green, int blue, int tolerance = 40) const {
    int n = 0;
    for (int y = int(surface_->h - r.Top()); y < int(surface_->h - r.y); ++y)
      for (int x = int(r.x); x < int(r.Right()); ++x) {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) continue;
        Uint32 p = Pixel(x, y);
        int pr = int((p >> 16) & 0xFF), pg = int((p >> 8) & 0xFF), pb = int(p & 0xFF);
        if (std::abs(pr - red) <= tolerance && std::abs(pg - green) <= tolerance && std::abs(pb - blue) <= tolerance)
          ++n;
      }
    return n;
  }
  [[nodiscard]] SDL_Surface* Surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SdlFonts fonts_;
  std::unique_ptr<SdlPainter> painter_;
};

}  // namespace engine::sdl::testing

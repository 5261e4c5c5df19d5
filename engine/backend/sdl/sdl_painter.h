#pragma once
// Draws the canvas with an SDL_Renderer: shapes, pictures from assets/ and text through
// SdlFonts, with a cache of rendered text textures so repeated texts cost one copy each.
// Polygons drawn one after another go to the renderer as one batch of triangles; the cached
// layer (the static ground) is kept in a target texture of the output's size. The canvas
// (720×1280 by default) is scaled to fit the output and centred. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/ui/painter.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class SdlPainter final : public ui::IPainter {
 public:
  SdlPainter(SDL_Renderer* renderer, const SdlFonts& fonts, ui::Vec2 canvasSize = {720, 1280});
  ~SdlPainter() override;
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Clears the output (letterbox bars included) and reads the output size for this frame.
  void BeginFrame(ui::Color clear);
  // Sends what is still batched, then drops text textures: above kTextCacheSoftLimit those
  // unused for kTextIdleFrames frames, above kTextCacheSize also older ones (never those used
  // in this or the last frame).
  void EndFrame();
  // Sends the batched polygons to the renderer (before reading its pixels).
  void Flush();
  // Forgets the kept layer (after the renderer lost its target textures).
  void DropCachedLayer();
  // Off: every layer is drawn directly each frame (the reference in pixel tests).
  void SetLayerCaching(bool on) { layerCaching_ = on; }

  [[nodiscard]] ui::Vec2 CanvasSize() const { return canvas_; }
  void SetCanvasSize(ui::Vec2 size) { canvas_ = size; }
  // Output pixel to canvas point and back, for input.
  [[nodiscard]] ui::Vec2 ToCanvas(float px, float py) const;
  [[nodiscard]] float Scale() const { return scale_; }
  [[nodiscard]] size_t CachedTexts() const { return texts_.size(); }
  [[nodiscard]] std::uint64_t TextRenders() const { return textRenders_; }
  // Times the cached layer was drawn afresh (a changed key, size or mapping).
  [[nodiscard]] std::uint64_t LayerRedraws() const { return layerRedraws_; }

  [[nodiscard]] const ui::IFontMetrics& Metrics() const override { return fonts_; }
  void FillRect(const ui::Rect& rect, ui::Color color) override;
  void FillPolygon(const std::vector<ui::Vec2>& points, ui::Color color) override;
  bool DrawPicture(std::string_view picture, const ui::Rect& rect, ui::Color tint) override;
  void DrawText(std::string_view utf8, const ui::TextStyle& style, ui::Vec2 topLeft) override;
  void PushClip(const ui::Rect& rect) override;
  void PopClip() override;
  bool DrawCachedLayer(std::uint64_t key) override;
  void BeginCachedLayer(std::uint64_t key) override;
  void EndCachedLayer() override;

  static constexpr size_t kTextCacheSize = 2048;
  static constexpr size_t kTextCacheSoftLimit = 384;
  static constexpr std::uint64_t kTextIdleFrames = 90;

 private:
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    std::uint64_t lastFrame = 0;
  };
  struct PixelRect {
    float x, y, w, h;
  };
  struct KeptLayer {
    SDL_Texture* texture = nullptr;
    int w = 0;
    int h = 0;
    std::uint64_t key = 0;
    bool valid = false;
    bool open = false;  // being drawn
  };
  void UpdateMapping();
  // The layer's key as this painter sees it: the caller's key with the mapping and clear colour.
  [[nodiscard]] std::uint64_t LayerKeyWithMapping(std::uint64_t key) const;
  [[nodiscard]] PixelRect ToPixels(const ui::Rect& r) const;
  void ApplyClip();

  SDL_Renderer* renderer_;
  const SdlFonts& fonts_;
  ui::Vec2 canvas_;
  float scale_ = 1.0f;
  float offsetX_ = 0.0f;
  float offsetY_ = 0.0f;
  std::uint64_t frame_ = 0;
  std::uint64_t textRenders_ = 0;
  std::uint64_t layerRedraws_ = 0;
  std::unordered_map<std::string, CachedText> texts_;
  std::unordered_map<std::string, SDL_Texture*> pictures_;
  std::vector<PixelRect> clips_;
  ui::Color clear_{};
  bool drawnSinceClear_ = false;  // a kept layer can only start a frame
  bool layerCaching_ = true;
  KeptLayer layer_;
  // Polygons not yet sent: one SDL_RenderGeometry call per run of the same blend mode.
  struct Batch;
  std::unique_ptr<Batch> batch_;
};

}  // namespace engine::sdl

/*
 * Turns canvas drawing calls, with y pointing up, into SDL calls on output pixels, with y pointing
 * down. A frame runs from BeginFrame, which refreshes the mapping and clears, to EndFrame, which
 * flushes and trims the text cache. Polygons wait in a batch, so rectangles, pictures, text and
 * clip changes flush it first to keep the drawing order. A kept layer can stand in for the start
 * of a frame while its key, the output size and the mapping are unchanged.
 */
#include "engine/backend/sdl/sdl_painter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/resources/resources.h"

namespace engine::sdl {

// Defining it here keeps SDL_Vertex out of the header. Indices refer to vertices of the same
// batch, and opaque holds for the whole batch.
struct SdlPainter::Batch {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool opaque = false;
};

SdlPainter::SdlPainter(SDL_Renderer* renderer, const SdlFonts& fonts, ui::Vec2 canvasSize)
    : renderer_(renderer), fonts_(fonts), canvas_(canvasSize), batch_(std::make_unique<Batch>()) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  UpdateMapping();
}

// The painter owns its textures but neither renderer_ nor fonts_; the renderer must still exist
// here, since the textures were created from it.
SdlPainter::~SdlPainter() {
  DropCachedLayer();
  for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : pictures_)
    if (t) SDL_DestroyTexture(t);
}

void SdlPainter::UpdateMapping() {
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
    ow = int(canvas_.x);
    oh = int(canvas_.y);
  }
  // The smaller ratio makes the whole canvas fit. A 720×1280 canvas on a 1440×1280 output gives
  // min(2, 1) = 1, with bars of 360 pixels left and right.
  scale_ = std::min(float(ow) / canvas_.x, float(oh) / canvas_.y);
  offsetX_ = (float(ow) - canvas_.x * scale_) * 0.5f;
  offsetY_ = (float(oh) - canvas_.y * scale_) * 0.5f;
}

void SdlPainter::BeginFrame(ui::Color clear) {
  batch_->vertices.clear();
  batch_->indices.clear();
  ++frame_;
  clear_ = clear;
  drawnSinceClear_ = false;
  UpdateMapping();
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, clear.R8(), clear.G8(), clear.B8(), 255);
  SDL_RenderClear(renderer_);
}

void SdlPainter::EndFrame() {
  Flush();
  if (texts_.size() > kTextCacheSoftLimit) {
    // A number that changes every frame leaves a trail of textures; let the stale ones go.
    for (auto it = texts_.begin(); it != texts_.end();) {
      // Text last drawn in frame 100 goes at frame 191. Adding instead of subtracting keeps the
      // unsigned counter from wrapping in early frames.
      if (it->second.lastFrame + kTextIdleFrames < frame_) {
        SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (texts_.size() <= kTextCacheSize) return;
  std::vector<std::pair<std::uint64_t, std::string>> old;
  // Above 2048 entries the least recently used go first, until 1536 are left or only texts from
  // this and the last frame remain.
  for (auto& [key, t] : texts_)
    if (t.lastFrame + 1 < frame_) old.emplace_back(t.lastFrame, key);
  std::sort(old.begin(), old.end());
  size_t target = kTextCacheSize * 3 / 4;
  for (auto& [frame, key] : old) {
    if (texts_.size() <= target) break;
    auto it = texts_.find(key);
    SDL_DestroyTexture(it->second.texture);
    texts_.erase(it);
  }
}

ui::Vec2 SdlPainter::ToCanvas(float px, float py) const {
  // Undoes offset and scale, then flips y: with scale 1, a left bar of 360 and a canvas 1280 high,
  // pixel (460, 280) is canvas point (100, 1000).
  return {(px - offsetX_) / scale_, canvas_.y - (py - offsetY_) / scale_};
}

SdlPainter::PixelRect SdlPainter::ToPixels(const ui::Rect& r) const {
  // Top() is the upper edge on the canvas, so after the flip it becomes the pixel rectangle's y.
  return {offsetX_ + r.x * scale_, offsetY_ + (canvas_.y - r.Top()) * scale_, r.w * scale_, r.h * scale_};
}

void SdlPainter::FillRect(const ui::Rect& rect, ui::Color color) {
  if (color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
  Flush();
  PixelRect p = ToPixels(rect);
  SDL_FRect fr{p.x, p.y, p.w, p.h};
  SDL_SetRenderDrawColor(renderer_, color.R8(), color.G8(), color.B8(), color.A8());
  SDL_RenderFillRectF(renderer_, &fr);
  drawnSinceClear_ = true;
}

void SdlPainter::FillPolygon(const std::vector<ui::Vec2>& points, ui::Color color) {
  if (points.size() < 3 || color.a <= 0.0f) return;
  drawnSinceClear_ = true;
  // An opaque fill needs no blending (the result is the same); runs of one kind go together.
  const bool opaque = color.A8() == 255;
  Batch& b = *batch_;
  // A batch has one blend mode, so a change of kind sends the waiting run first.
  if (!b.vertices.empty() && opaque != b.opaque) Flush();
  b.opaque = opaque;
  const SDL_Color c{color.R8(), color.G8(), color.B8(), color.A8()};
  const int base = int(b.vertices.size());
  for (const ui::Vec2& p : points) {
    b.vertices.push_back({{offsetX_ + p.x * scale_, offsetY_ + (canvas_.y - p.y) * scale_}, c, {0, 0}});
  }
  // A fan from the first point: four points at base 4 give (4, 5, 6) and (4, 6, 7). This fills
  // convex outlines exactly; a notched one can be painted over.
  for (int i = 1; i + 1 < int(points.size()); ++i) {
    b.indices.push_back(base);
    b.indices.push_back(base + i);
    b.indices.push_back(base + i + 1);
  }
}

void SdlPainter::Flush() {
  Batch& b = *batch_;
  if (b.vertices.empty()) return;
  // Without a texture, SDL_RenderGeometry uses the renderer's draw blend mode. It is restored
  // below because translucent FillRect calls rely on blending.
  if (b.opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer_, nullptr, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                     int(b.indices.size()));
  if (b.opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  b.vertices.clear();
  b.indices.clear();
}

std::uint64_t SdlPainter::LayerKeyWithMapping(std::uint64_t key) const {
  ui::LayerKey h;
  h.Add(key);
  // The kept pixels depend on these values too, so a resized window or a new clear colour makes
  // the old layer miss.
  for (float v : {scale_, offsetX_, offsetY_, canvas_.x, canvas_.y, clear_.r, clear_.g, clear_.b, clear_.a}) h.Add(v);
  return h.value();
}

void SdlPainter::DropCachedLayer() {
  if (layer_.texture) SDL_DestroyTexture(layer_.texture);
  layer_ = {};
}

bool SdlPainter::DrawCachedLayer(std::uint64_t key) {
  int ow = 0, oh = 0;
  // The copy covers the whole output without blending, so it would wipe out anything drawn earlier
  // in the frame.
  if (!layerCaching_ || drawnSinceClear_ || !layer_.valid || layer_.key != LayerKeyWithMapping(key) ||
      SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow != layer_.w || oh != layer_.h)
    return false;
  SDL_RenderCopy(renderer_, layer_.texture, nullptr, nullptr);
  drawnSinceClear_ = true;
  return true;
}

void SdlPainter::BeginCachedLayer(std::uint64_t key) {
  int ow = 0, oh = 0;
  if (!layerCaching_ || drawnSinceClear_ || SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
    return;  // drawn straight to the output
  if (!layer_.texture || layer_.w != ow || layer_.h != oh) {
    DropCachedLayer();
    layer_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
    if (!layer_.texture) return;
    SDL_SetTextureBlendMode(layer_.texture, SDL_BLENDMODE_NONE);
    layer_.w = ow;
    layer_.h = oh;
  }
  // On failure open stays false, so the layer's shapes go straight to the output and
  // EndCachedLayer does nothing.
  if (SDL_SetRenderTarget(renderer_, layer_.texture) != 0) return;
  layer_.valid = false;
  layer_.open = true;
  ++layerRedraws_;
  layer_.key = LayerKeyWithMapping(key);
  SDL_SetRenderDrawColor(renderer_, clear_.R8(), clear_.G8(), clear_.B8(), 255);
  SDL_RenderClear(renderer_);
}

void SdlPainter::EndCachedLayer() {
  if (!layer_.open) return;
  // Waiting polygons must reach the layer's texture before the target changes back.
  Flush();
  layer_.open = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  layer_.valid = true;
  SDL_RenderCopy(renderer_, layer_.texture, nullptr, nullptr);
  drawnSinceClear_ = true;
}

bool SdlPainter::DrawPicture(std::string_view picture, const ui::Rect& rect, ui::Color tint) {
  std::string key(picture);
  auto it = pictures_.find(key);
  if (it == pictures_.end()) {
    SDL_Texture* texture = nullptr;
    if (auto path = Resources::FindPath(picture)) {
      if (SDL_Surface* surface = IMG_Load(path->c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
      }
    }
    if (texture == nullptr) Debug::LogWarning("Picture not found or unreadable: " + key);
    // A failed load is stored as null, so the file is searched for and warned about once.
    it = pictures_.emplace(key, texture).first;
  }
  if (it->second == nullptr) return false;
  Flush();
  drawnSinceClear_ = true;
  PixelRect p = ToPixels(rect);
  SDL_FRect fr{p.x, p.y, p.w, p.h};
  SDL_SetTextureColorMod(it->second, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(it->second, tint.A8());
  SDL_RenderCopyF(renderer_, it->second, nullptr, &fr);
  return true;
}

void SdlPainter::DrawText(std::string_view utf8, const ui::TextStyle& style, ui::Vec2 topLeft) {
  if (utf8.empty() || style.color.a <= 0.0f) return;
  // The key holds text, pixel size and weight but not colour, since glyphs are rendered white and
  // tinted when drawn: "Hi" of size 20 at scale 1.5 is keyed as Hi, the separator and 30r.
  int pixelSize = std::max(1, int(std::lround(float(style.size) * scale_)));
  std::string key;
  key.reserve(utf8.size() + 8);
  key.append(utf8);
  key += '\x1f';
  key += std::to_string(pixelSize);
  key += style.bold ? 'b' : 'r';
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TTF_Font* font = fonts_.Get(pixelSize, style.bold);
    if (font == nullptr) return;
    std::string text(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) return;
    CachedText entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.w = surface->w;
    entry.h = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture == nullptr) return;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    ++textRenders_;
    it = texts_.emplace(std::move(key), entry).first;
  }
  CachedText& t = it->second;
  t.lastFrame = frame_;
  Flush();
  drawnSinceClear_ = true;
  SDL_SetTextureColorMod(t.texture, style.color.R8(), style.color.G8(), style.color.B8());
  SDL_SetTextureAlphaMod(t.texture, style.color.A8());
  // The text was rendered at output size, so it is copied unscaled and at whole pixels, which
  // keeps it sharp.
  SDL_FRect dst{std::round(offsetX_ + topLeft.x * scale_), std::round(offsetY_ + (canvas_.y - topLeft.y) * scale_),
                float(t.w), float(t.h)};
  SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

void SdlPainter::ApplyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const PixelRect& c = clips_.back();
  SDL_Rect r{int(std::floor(c.x)), int(std::floor(c.y)), std::max(0, int(std::ceil(c.w))),
             std::max(0, int(std::ceil(c.h)))};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::PushClip(const ui::Rect& rect) {
  Flush();
  PixelRect p = ToPixels(rect);
  // Clips nest by intersection: 50..150 inside 0..100 becomes 50..100, and disjoint ones shrink to
  // zero size. Storing the result lets PopClip simply drop the last entry.
  if (!clips_.empty()) {
    const PixelRect& o = clips_.back();
    float l = std::max(p.x, o.x), t = std::max(p.y, o.y);
    float r = std::min(p.x + p.w, o.x + o.w), b = std::min(p.y + p.h, o.y + o.h);
    p = {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
  }
  clips_.push_back(p);
  ApplyClip();
}

void SdlPainter::PopClip() {
  Flush();
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

}  // namespace engine::sdl

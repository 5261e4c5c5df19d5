#pragma once
// What the UI and the scene view draw through. Each backend supplies one: the SDL backend
// draws with SDL_Renderer, the headless backend records or ignores the calls. Coordinates are
// canvas units (origin bottom-left, y up); the painter maps the canvas onto its output.
// Main thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/geometry.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class IPainter {
 public:
  virtual ~IPainter() = default;
  [[nodiscard]] virtual const IFontMetrics& Metrics() const = 0;
  virtual void FillRect(const Rect& rect, Color color) = 0;
  // A polygon drawn as a fan of triangles from its first point: convex, or star-shaped around
  // that point (a pie).
  virtual void FillPolygon(const std::vector<Vec2>& points, Color color) = 0;
  // The picture at resource path `picture` stretched over `rect`, multiplied by `tint`.
  // Returns false when the picture cannot be loaded (nothing is drawn).
  virtual bool DrawPicture(std::string_view picture, const Rect& rect, Color tint) = 0;
  // One line of text of one style, its top-left corner at `topLeft`.
  virtual void DrawText(std::string_view utf8, const TextStyle& style, Vec2 topLeft) = 0;
  // Drawing is limited to the intersection of the pushed rectangles.
  virtual void PushClip(const Rect& rect) = 0;
  virtual void PopClip() = 0;

  // --- A cached layer (optional) ---
  // What is drawn first in a frame (right after the clear) can be kept as a picture and reused
  // while its key stays the same: DrawCachedLayer(key) draws the kept picture and returns true;
  // otherwise the caller draws the layer between BeginCachedLayer(key) and EndCachedLayer().
  // The result is the same either way. By default nothing is kept.
  virtual bool DrawCachedLayer(std::uint64_t /*key*/) { return false; }
  virtual void BeginCachedLayer(std::uint64_t /*key*/) {}
  virtual void EndCachedLayer() {}
};

// FNV-1a over the bytes of plain values: the key of a cached layer.
class LayerKey {
 public:
  template <class T>
  void Add(const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
  }
  void Add(const std::string& text) {
    Add(text.size());
    for (char c : text) Add(c);
  }
  [[nodiscard]] std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

// Counts the calls and keeps the texts drawn; tests and the headless backend use it.
class RecordingPainter final : public IPainter {
 public:
  struct DrawnText {
    std::string text;
    TextStyle style;
    Vec2 topLeft;
  };
  [[nodiscard]] const IFontMetrics& Metrics() const override { return metrics_; }
  void FillRect(const Rect& rect, Color color) override;
  void FillPolygon(const std::vector<Vec2>& points, Color color) override;
  bool DrawPicture(std::string_view picture, const Rect& rect, Color tint) override;
  void DrawText(std::string_view utf8, const TextStyle& style, Vec2 topLeft) override;
  void PushClip(const Rect&) override { ++clips_; }
  void PopClip() override {}

  [[nodiscard]] int Rects() const { return rects_; }
  [[nodiscard]] int Polygons() const { return polygons_; }
  [[nodiscard]] int Pictures() const { return pictures_; }
  [[nodiscard]] const std::vector<DrawnText>& Texts() const { return texts_; }
  [[nodiscard]] const std::vector<std::pair<Rect, Color>>& RectsDrawn() const { return rectList_; }
  // Texts joined in drawing order, one per line.
  [[nodiscard]] std::string AllText() const;
  void Clear();

 private:
  FixedFontMetrics metrics_;
  int rects_ = 0;
  int polygons_ = 0;
  int pictures_ = 0;
  int clips_ = 0;
  std::vector<DrawnText> texts_;
  std::vector<std::pair<Rect, Color>> rectList_;
};

}  // namespace engine::ui

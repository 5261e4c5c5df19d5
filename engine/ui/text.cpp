/*
 * Lays out, shrinks and draws a text element. Paint first asks FitScale for a scale, then
 * LayoutFor for lines at that scale, and PaintLayout aligns and draws them. Both steps remember
 * their last inputs and result, so an unchanged text is not laid out again.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/painter.h"

namespace engine::ui {

const TextLayout& Text::LayoutFor(const IFontMetrics& metrics, float width, float scale) {
  Cache& c = cache_;
  // Any new field that affects the layout must be added here and stored below, or stale lines are
  // drawn. Colour counts because segments carry it; alignment does not, as it is applied when
  // painting. Metrics are compared by address, not content.
  if (c.metrics == &metrics && c.text == text && c.fontSize == fontSize && c.bold == bold && c.wrap == wrap &&
      c.richText == richText && c.color == color && c.width == width && c.scale == scale) {
    return c.layout;
  }
  // Sizes (the base and every <size=N>) are canvas units, scaled with the element.
  TextStyle base{color, fontSize, bold};
  std::vector<TextRun> runs;
  if (richText) runs = ParseRichText(text, base);
  else runs.push_back({text, base});
  for (TextRun& run : runs) run.style.size = std::max(1, int(std::lround(float(run.style.size) * scale)));
  c.layout = LayoutText(runs, width, wrap, metrics);
  c.metrics = &metrics;
  c.text = text;
  c.fontSize = fontSize;
  c.bold = bold;
  c.wrap = wrap;
  c.richText = richText;
  c.color = color;
  c.width = width;
  c.scale = scale;
  return c.layout;
}

void PaintLayout(IPainter& painter, const TextLayout& layout, const Rect& rect, HAlign h, VAlign v, Color tint) {
  float blockTop = rect.Top();
  // Here y grows upwards: a block 40 high in a box 100 high starts at y + 70 and ends at y + 30.
  if (v == VAlign::Middle) blockTop = rect.y + (rect.h + layout.height) * 0.5f;
  else if (v == VAlign::Bottom) blockTop = rect.y + layout.height;
  const IFontMetrics& metrics = painter.Metrics();
  for (const LaidOutLine& line : layout.lines) {
    float left = rect.x;
    if (h == HAlign::Center) left = rect.x + (rect.w - line.width) * 0.5f;
    else if (h == HAlign::Right) left = rect.Right() - line.width;
    for (const LaidOutSegment& seg : line.segments) {
      // Smaller runs sit on the line's bottom.
      float drop = line.height - metrics.LineHeight(seg.style.size);
      TextStyle style = seg.style;
      style.color = style.color * tint;
      painter.DrawText(seg.text, style, {left + seg.x, blockTop - line.top - drop});
    }
  }
}

float Text::FitScale(const IFontMetrics& metrics, float width, float scale) {
  if (!shrinkToFit || wrap || width <= 0.0f) return scale;
  Fit& f = fit_;
  if (f.metrics == &metrics && f.richText == richText && f.text == text && f.fontSize == fontSize && f.bold == bold &&
      f.width == width && f.scale == scale)
    return f.fitted;
  float s = scale;
  // Sizes round to whole pixels, so a step may still be a little wide: a few tries.
  for (int i = 0; i < 8; ++i) {
    const float w = LayoutFor(metrics, width, s).width;
    if (w <= width || s * float(fontSize) <= 1.0f) break;
    // A text 200 wide in a box of 100 halves the scale. Later steps shrink 3% more to get past
    // size rounding, and no step goes below a quarter of the previous scale before that.
    s *= std::max(0.25f, width / w) * (i == 0 ? 1.0f : 0.97f);
  }
  f = {&metrics, richText, text, fontSize, bold, width, scale, s};
  return s;
}

void Text::Paint(IPainter& painter, const Rect& rect, float scale, Color tint) {
  if (text.empty()) return;
  // Fitting must come before the layout reference is taken, because its trial layouts overwrite
  // the same cache.
  const float fitted = FitScale(painter.Metrics(), rect.w, scale);
  const TextLayout& layout = LayoutFor(painter.Metrics(), rect.w, fitted);
  PaintLayout(painter, layout, rect, alignment, verticalAlignment, tint);
}

}  // namespace engine::ui

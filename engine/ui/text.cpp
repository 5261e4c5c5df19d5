#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/painter.h"

namespace engine::ui {

const TextLayout& Text::LayoutFor(const IFontMetrics& metrics, float width, float scale) {
  Cache& c = cache_;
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

void Text::Paint(IPainter& painter, const Rect& rect, float scale, Color tint) {
  if (text.empty()) return;
  const TextLayout& layout = LayoutFor(painter.Metrics(), rect.w, scale);
  PaintLayout(painter, layout, rect, alignment, verticalAlignment, tint);
}

}  // namespace engine::ui

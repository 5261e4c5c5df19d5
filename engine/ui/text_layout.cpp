/*
 * Breaks styled text into positioned lines. LayoutText first decodes the runs into glyphs that
 * remember their run, wrapping as each one arrives, then makes a second pass that groups glyphs of
 * equal style into segments and stacks the lines downwards. Widths and heights come from the given
 * metrics, so the result holds only for the metrics it was measured with.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

namespace engine::ui {

// Needs pos < s.size(). The lead byte tells how many continuation bytes follow, each adding six
// bits: E4 B8 AD gives 0x4, 0x138, then 0x4E2D. On a bad or cut-off sequence only one byte is
// skipped, so decoding resumes at the next byte and the caller's loop still advances.
char32_t DecodeUtf8(std::string_view s, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (c < 0x80) {
    ++pos;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + static_cast<size_t>(extra) >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = byte(pos + static_cast<size_t>(k));
    if ((n & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (n & 0x3F);
  }
  pos += static_cast<size_t>(extra) + 1;
  // Surrogates and values past the Unicode range are replaced after the whole sequence has been
  // consumed.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// Does no range check itself; LayoutText passes what DecodeUtf8 returned, where invalid values are
// already U+FFFD.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsWide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
         (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

float FixedFontMetrics::Advance(char32_t cp, int size, bool) const {
  return IsWide(cp) ? float(size) : float(size) * 0.5f;
}

float FixedFontMetrics::LineHeight(int size) const { return float(size) * 1.25f; }

namespace {

struct Glyph {
  char32_t cp;
  // Index into the runs, used to look the style up again after wrapping has moved glyphs between
  // lines.
  size_t run;
  float advance;
};

struct Line {
  std::vector<Glyph> glyphs;
  float width = 0.0f;
};

bool IsClosingPunctuation(char32_t cp) {
  switch (cp) {
    case U'，':
    case U'。':
    case U'：':
    case U'；':
    case U'！':
    case U'？':
    case U'、':
    case U'）':
    case U'」':
    case U'』':
    case U'》':
    case U',':
    case U'.':
    case U'!':
    case U'?':
    case U':':
    case U')': return true;
    default: return false;
  }
}

// A line may break before glyph i when the glyph before it is a space or either one is wide,
// but never in front of closing punctuation.
bool CanBreakBefore(const std::vector<Glyph>& g, size_t i) {
  if (i == 0 || i >= g.size()) return false;
  char32_t prev = g[i - 1].cp, cur = g[i].cp;
  // Tested first, so it also holds after a space or a wide character.
  if (IsClosingPunctuation(cur)) return false;
  return prev == U' ' || IsWide(prev) || IsWide(cur);
}

float Width(const std::vector<Glyph>& g) {
  float w = 0;
  for (const Glyph& x : g) w += x.advance;
  return w;
}

void TrimTrailingSpaces(std::vector<Glyph>& g) {
  while (!g.empty() && g.back().cp == U' ') g.pop_back();
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, float maxWidth, bool wrap, const IFontMetrics& metrics) {
  // Starting with one line means that empty text still has the height of a line.
  std::vector<Line> lines(1);
  const bool wrapping = wrap && maxWidth > 0.0f;
  for (size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    size_t pos = 0;
    while (pos < run.text.size()) {
      char32_t cp = DecodeUtf8(run.text, pos);
      // Dropped, so a Windows line ending counts as one break.
      if (cp == U'\r') continue;
      if (cp == U'\n') {
        lines.emplace_back();
        continue;
      }
      Glyph glyph{cp, r, metrics.Advance(cp, run.style.size, run.style.bold)};
      Line& line = lines.back();
      // A space never triggers a wrap; it may hang past the edge and is trimmed later. The first
      // glyph is accepted whatever its width, so a narrow box cannot stall the loop.
      if (wrapping && !line.glyphs.empty() && line.width + glyph.advance > maxWidth && cp != U' ') {
        // Break at the last opportunity in this line, or before this glyph.
        std::vector<Glyph> all = line.glyphs;
        all.push_back(glyph);
        // Without a break opportunity the cut falls before the new glyph, splitting a long word.
        // Otherwise the last one wins: at 10 per glyph and a width of 80, "hello wor" becomes
        // "hello" and "wor". Closing punctuation takes the character before it along to the next
        // line.
        size_t cut = all.size() - 1;
        for (size_t k = all.size() - 1; k > 0; --k) {
          if (CanBreakBefore(all, k)) {
            cut = k;
            break;
          }
        }
        std::vector<Glyph> head(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(cut));
        std::vector<Glyph> tail(all.begin() + static_cast<std::ptrdiff_t>(cut), all.end());
        TrimTrailingSpaces(head);
        if (head.empty()) {  // nothing fits: keep the overlong word and move on
          head = std::move(tail);
          tail.clear();
        }
        // The old line must be finished before the push_back below, which may reallocate the
        // vector and invalidate this reference.
        line.glyphs = std::move(head);
        line.width = Width(line.glyphs);
        Line next;
        next.glyphs = std::move(tail);
        next.width = Width(next.glyphs);
        lines.push_back(std::move(next));
        continue;
      }
      line.glyphs.push_back(glyph);
      line.width += glyph.advance;
    }
  }

  // Height source for lines without glyphs; the first run's size stands in, or 24 without runs.
  const int baseSize = runs.empty() ? 24 : runs.front().style.size;
  TextLayout out;
  float top = 0.0f;
  for (Line& line : lines) {
    // Only wrapped text loses its trailing spaces; otherwise they count towards the width and
    // shift centred or right-aligned lines.
    if (wrapping) {
      TrimTrailingSpaces(line.glyphs);
      line.width = Width(line.glyphs);
    }
    LaidOutLine l;
    l.top = top;
    int maxSize = 0;
    float x = 0.0f;
    for (const Glyph& g : line.glyphs) {
      const TextRun& run = runs[g.run];
      maxSize = std::max(maxSize, run.style.size);
      // A segment can span several runs if their styles are equal; x is where the new one starts.
      if (l.segments.empty() || l.segments.back().style != run.style) {
        l.segments.push_back({std::string(), run.style, x, 0.0f});
      }
      AppendUtf8(l.segments.back().text, g.cp);
      l.segments.back().width += g.advance;
      x += g.advance;
    }
    l.width = x;
    // The largest size in the line sets its height, so one big glyph pushes down the lines below.
    l.height = metrics.LineHeight(maxSize > 0 ? maxSize : baseSize);
    top += l.height;
    out.width = std::max(out.width, l.width);
    out.lines.push_back(std::move(l));
  }
  out.height = top;
  return out;
}

}  // namespace engine::ui

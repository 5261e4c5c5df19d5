#pragma once
// Lays rich-text runs out into lines: wrapping at spaces and between CJK characters, explicit
// line breaks, per-line heights. The font sizes come from an IFontMetrics that each backend
// provides (the headless one uses fixed widths). Main thread.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text.h"

namespace engine::ui {

class IFontMetrics {
 public:
  virtual ~IFontMetrics() = default;
  // Horizontal advance of one code point at a pixel size.
  [[nodiscard]] virtual float Advance(char32_t codePoint, int size, bool bold) const = 0;
  // Distance between the tops of two lines of that size.
  [[nodiscard]] virtual float LineHeight(int size) const = 0;
};

// Full-width (CJK) characters take `size`, all others half of it; lines are 1.25 × size.
class FixedFontMetrics final : public IFontMetrics {
 public:
  [[nodiscard]] float Advance(char32_t codePoint, int size, bool bold) const override;
  [[nodiscard]] float LineHeight(int size) const override;
};

enum class HAlign : int { Left = 0, Center = 1, Right = 2 };
enum class VAlign : int { Top = 0, Middle = 1, Bottom = 2 };

struct LaidOutSegment {
  std::string text;  // UTF-8
  TextStyle style;
  float x = 0.0f;  // from the line's left edge
  float width = 0.0f;
};

struct LaidOutLine {
  std::vector<LaidOutSegment> segments;
  float width = 0.0f;
  float height = 0.0f;
  float top = 0.0f;  // distance from the top of the block down to this line
};

struct TextLayout {
  std::vector<LaidOutLine> lines;
  float width = 0.0f;   // widest line
  float height = 0.0f;  // sum of line heights
};

// With `wrap` and `maxWidth` > 0 lines are broken so that none is wider than `maxWidth`, unless
// a single character is wider. Spaces at a wrap point are dropped.
[[nodiscard]] TextLayout LayoutText(const std::vector<TextRun>& runs, float maxWidth, bool wrap,
                                    const IFontMetrics& metrics);

// Decodes one code point at text[pos], advancing pos; malformed bytes give U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t codePoint);
// CJK ideographs, kana, hangul, full-width forms and CJK punctuation.
[[nodiscard]] bool IsWide(char32_t codePoint);

}  // namespace engine::ui

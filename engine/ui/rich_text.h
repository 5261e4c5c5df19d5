#pragma once
// The rich-text subset the game writes in its texts: <color=#RRGGBB> (or #RRGGBBAA),
// <size=N> and <b>, nested, each closed by its </...> tag. Anything else is plain text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/geometry.h"

namespace engine::ui {

struct TextStyle {
  Color color = Color::White();
  int size = 24;
  bool bold = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string text;  // UTF-8, tags removed
  TextStyle style;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs of one style each, starting from `base`. Malformed tags, unknown tags
// and closing tags with nothing open are kept as literal text; tags left open run to the end.
// Neighbouring runs of the same style are merged; empty runs are dropped.
[[nodiscard]] std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

// The text without its recognised tags (what a reader sees).
[[nodiscard]] std::string StripRichText(std::string_view text);

// "#RRGGBB" or "#RRGGBBAA" to a colour; false (and `out` untouched) for anything else.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine::ui

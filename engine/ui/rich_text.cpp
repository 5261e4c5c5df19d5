/*
 * Splits text with colour, size and bold tags into runs of one style each. The parser walks the
 * text once with a list of open tags; at each accepted tag it flushes the text gathered so far and
 * works out the style afresh from the base and that list. Whatever is not accepted as a tag stays
 * in the output as ordinary characters. Stripping uses the same parser, so both agree on what a
 * tag is.
 */
#include "engine/ui/rich_text.h"

#include <charconv>

namespace engine::ui {
namespace {

enum class TagKind { Color, Size, Bold };

struct OpenTag {
  TagKind kind;
  Color color;
  int size = 0;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Tags apply oldest first, so the latest open colour or size wins, and removing it brings the one
// before it back into effect.
TextStyle Apply(const TextStyle& base, const std::vector<OpenTag>& open) {
  TextStyle s = base;
  for (const OpenTag& t : open) {
    switch (t.kind) {
      case TagKind::Color: s.color = t.color; break;
      case TagKind::Size: s.size = t.size; break;
      case TagKind::Bold: s.bold = true; break;
    }
  }
  return s;
}

// Reads the tag starting at text[pos] == '<'. Returns its length (0 when it is no tag of ours)
// and fills `tag` / `closing`.
size_t ReadTag(std::string_view text, size_t pos, OpenTag& tag, bool& closing) {
  // The body runs to the first '>', even past another '<'. When it is refused the caller emits one
  // character and tries again from the next, so "<<b>" gives a literal '<' and then a bold tag.
  size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return 0;
  std::string_view body = text.substr(pos + 1, end - pos - 1);
  closing = !body.empty() && body.front() == '/';
  if (closing) {
    body.remove_prefix(1);
    if (body == "color") tag.kind = TagKind::Color;
    else if (body == "size") tag.kind = TagKind::Size;
    else if (body == "b") tag.kind = TagKind::Bold;
    else return 0;
    return end - pos + 1;
  }
  if (body == "b") {
    tag.kind = TagKind::Bold;
    return end - pos + 1;
  }
  if (body.starts_with("color=")) {
    std::string_view v = body.substr(6);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    if (!ParseHexColor(v, tag.color)) return 0;
    tag.kind = TagKind::Color;
    return end - pos + 1;
  }
  if (body.starts_with("size=")) {
    std::string_view v = body.substr(5);
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The number must use up the whole value, so "12px" and an empty size are refused, as is
    // anything outside 1 to 1000.
    if (ec != std::errc() || p != v.data() + v.size() || n <= 0 || n > 1000) return 0;
    tag.kind = TagKind::Size;
    tag.size = n;
    return end - pos + 1;
  }
  return 0;
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
  if (hex.empty() || hex.front() != '#') return false;
  hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return false;
  // Six digits leave alpha at 255: "#FF8000" becomes 255, 128, 0, 255.
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i / 2] = hi * 16 + lo;
  }
  out = Color::Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  std::vector<OpenTag> open;
  TextStyle style = base;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    // Neighbouring runs of equal style are joined, so "a<b></b>b" yields the single run "ab".
    if (!runs.empty() && runs.back().style == style) runs.back().text += current;
    else runs.push_back({std::move(current), style});
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      OpenTag tag{};
      bool closing = false;
      size_t len = ReadTag(text, i, tag, closing);
      if (len > 0) {
        bool used = true;
        if (closing) {
          used = false;
          // The newest tag of the same kind is closed, even if others were opened after it: in
          // "<b><size=20>x</b>y" the size still holds for y. With no match the closing tag is kept
          // as literal text.
          for (size_t k = open.size(); k-- > 0;) {
            if (open[k].kind == tag.kind) {
              open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
              used = true;
              break;
            }
          }
        } else {
          open.push_back(tag);
        }
        if (used) {
          // The flush must precede the style change, because the gathered text belongs to the old
          // style.
          flush();
          style = Apply(base, open);
          i += len;
          continue;
        }
      }
    }
    current += text[i];
    ++i;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& r : ParseRichText(text, TextStyle{})) out += r.text;
  return out;
}

}  // namespace engine::ui

/*
 * Checks how LayoutText breaks styled runs into lines and measures them. Lay parses the text and
 * lays it out with fixed font metrics, where a Latin character is half the font size wide and an
 * ideograph the full size, so each expected width can be worked out by hand. Lines joins the
 * segments of each line back into plain text for comparison.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

std::vector<std::string> Lines(const TextLayout& layout) {
  std::vector<std::string> out;
  for (const auto& line : layout.lines) {
    std::string s;
    for (const auto& seg : line.segments) s += seg.text;
    out.push_back(s);
  }
  return out;
}

TextLayout Lay(std::string_view text, float width, bool wrap = true, int size = 20) {
  FixedFontMetrics m;
  return LayoutText(ParseRichText(text, TextStyle{Color::White(), size, false}), width, wrap, m);
}

TEST(TextLayout, WrapsLatinAtSpacesAndDropsTheSpace) {
  // 10 px per Latin character at size 20.
  auto layout = Lay("hello world again", 105);
  // "hello world" would need 11 × 10 = 110 units, just over 105, so each word gets its own line.
  EXPECT_EQ(Lines(layout), (std::vector<std::string>{"hello", "world", "again"}));
  for (const auto& l : layout.lines) EXPECT_LE(l.width, 105.0f);
}

TEST(TextLayout, WrapsChineseBetweenAnyCharactersButKeepsPunctuationOnTheLine) {
  auto layout = Lay("达到10关解锁宠物", 80);  // 20 px per ideograph
  // The first line fills the width exactly: 3 × 20 + 2 × 10 = 80.
  EXPECT_EQ(Lines(layout), (std::vector<std::string>{"达到10关", "解锁宠物"}));
  auto punct = Lay("攻击神器！", 80);
  // Four ideographs would fit in 80, but the exclamation mark may not begin a line, so the
  // character before it moves down with it.
  EXPECT_EQ(Lines(punct), (std::vector<std::string>{"攻击神", "器！"}));
}

TEST(TextLayout, OverlongWordBreaksBetweenCharactersAndNoWrapKeepsOneLine) {
  EXPECT_EQ(Lines(Lay("abcdefghij", 30)), (std::vector<std::string>{"abc", "def", "ghi", "j"}));
  EXPECT_EQ(Lines(Lay("wide", 5)), (std::vector<std::string>{"w", "i", "d", "e"}));
  auto one = Lay("a long line of text", 30, false);
  EXPECT_EQ(one.lines.size(), 1u);
  EXPECT_FLOAT_EQ(one.width, 190.0f);
}

TEST(TextLayout, NewlinesAndMixedSizesSetLineHeights) {
  auto layout = Lay("a\n<size=40>B</size>c\n\nd", 0, false);
  ASSERT_EQ(layout.lines.size(), 4u);
  EXPECT_FLOAT_EQ(layout.lines[0].height, 25.0f);
  EXPECT_FLOAT_EQ(layout.lines[1].height, 50.0f);
  EXPECT_FLOAT_EQ(layout.lines[1].top, 25.0f);
  EXPECT_FLOAT_EQ(layout.lines[2].height, 25.0f);  // empty line keeps the base size
  // A line is 1.25 times its largest font size high: 25 + 50 + 25 + 25 = 125.
  EXPECT_FLOAT_EQ(layout.height, 125.0f);
  ASSERT_EQ(layout.lines[1].segments.size(), 2u);
  EXPECT_FLOAT_EQ(layout.lines[1].segments[1].x, 20.0f);
}

TEST(TextLayout, MalformedUtf8BecomesReplacementCharacters) {
  std::string bad = "a\xE7\xAC";  // cut-off ideograph
  size_t pos = 1;
  EXPECT_EQ(DecodeUtf8(bad, pos), U'\uFFFD');
  auto layout = Lay(bad, 0, false);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_GE(layout.lines[0].width, 10.0f);
}

}  // namespace
}  // namespace engine::ui

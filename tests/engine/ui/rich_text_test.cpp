/*
 * Checks the parser that cuts tagged text into runs, each with one complete style. ParseRichText
 * starts from the base style passed in, and every tag changes one property until its close
 * restores the previous value. StripRichText returns only the characters that would be shown,
 * which makes it the shortest way to see whether a tag was accepted or left as text.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

TextStyle Base() { return TextStyle{Color::White(), 20, false}; }

TEST(RichText, PlainTextIsOneRunInTheBaseStyle) {
  auto runs = ParseRichText("第1/4000关", Base());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "第1/4000关");
  EXPECT_EQ(runs[0].style, Base());
}

TEST(RichText, NestedTagsCombineAndUnwind) {
  auto runs = ParseRichText("a<color=#FF0000>b<size=40>c<b>d</b></size>e</color>f", Base());
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[1].style.color, Color::Red());
  EXPECT_EQ(runs[1].style.size, 20);
  EXPECT_EQ(runs[2].style.size, 40);
  EXPECT_FALSE(runs[2].style.bold);
  EXPECT_TRUE(runs[3].style.bold);
  EXPECT_EQ(runs[3].style.color, Color::Red());
  EXPECT_EQ(runs[3].style.size, 40);
  EXPECT_EQ(runs[4].text, "e");
  // Closing the size tag brings back 20 but leaves the enclosing colour in force, so e is red at
  // base size.
  EXPECT_EQ(runs[4].style.size, 20);
  EXPECT_EQ(runs[4].style.color, Color::Red());
  EXPECT_EQ(runs[5].style, Base());
}

TEST(RichText, MalformedAndUnknownTagsStayLiteral) {
  struct Case {
    const char* in;
    const char* shown;
  };
  const Case cases[] = {
      {"<color=red>x</color>", "<color=red>x</color>"},  // only hex colours; a stray close is literal
      {"<i>x</i>", "<i>x</i>"},
      {"a < b", "a < b"},
      {"<size=abc>x", "<size=abc>x"},
      {"<size=0>x", "<size=0>x"},
      {"</b>x", "</b>x"},
      {"<color=#12345>x", "<color=#12345>x"},
      {"<b", "<b"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripRichText(c.in), c.shown) << c.in;
}

TEST(RichText, UnclosedTagRunsToTheEnd) {
  auto runs = ParseRichText("<b>粗体<color=#00FF00>绿", Base());
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].style.bold);
  EXPECT_TRUE(runs[1].style.bold);
  EXPECT_EQ(runs[1].style.color, Color::Green());
}

TEST(RichText, HexColourWithAlphaAndQuotes) {
  Color c;
  // The digits are read as red, green, blue, alpha; with only six digits, as in the tests above,
  // there is no alpha part.
  ASSERT_TRUE(ParseHexColor("#A600FF80", c));
  EXPECT_EQ(c.R8(), 0xA6);
  EXPECT_EQ(c.B8(), 0xFF);
  EXPECT_EQ(c.A8(), 0x80);
  auto runs = ParseRichText("<color=\"#0000FF\">x</color>", Base());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].style.color, Color::Blue());
}

TEST(RichText, SameStyleNeighboursMerge) {
  // The empty bold pair yields no run, and white is already the base colour, so all three letters
  // share one style and become one run.
  auto runs = ParseRichText("a<b></b>b<color=#FFFFFF>c</color>", Base());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "abc");
}

}  // namespace
}  // namespace engine::ui

/*
 * Converts text between UTF-8 and little-endian UTF-16 in both directions and checks the result
 * code together with the output. Each table of bad input runs twice, first under the default
 * policy, which reports an error and leaves the output empty, then under InvalidText::Replace,
 * which succeeds and puts U+FFFD in place of the bad part. An odd number of UTF-16 bytes is an
 * error under both policies.
 */
#include "net/share/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace net {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Utf16, RoundTripsEveryPlaneWithoutByteOrderMark) {
  const std::string text = "A\xC3\xA9玩家\xF0\x9F\x98\x80";  // A é 玩家 😀
  Bytes units;
  ASSERT_EQ(Utf8ToUtf16Le(text, units), Utf16Error::None);
  // The last four bytes are a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper ten bits
  // give 0xD83D and its lower ten give 0xDE00, each stored low byte first.
  EXPECT_EQ(units, (Bytes{0x41, 0x00, 0xE9, 0x00, 0xA9, 0x73, 0xB6, 0x5B, 0x3D, 0xD8, 0x00, 0xDE}));
  std::string back;
  ASSERT_EQ(Utf16LeToUtf8(units, back), Utf16Error::None);
  EXPECT_EQ(back, text);
  // The buffer still holds the previous result, so this also shows that empty input clears it.
  ASSERT_EQ(Utf8ToUtf16Le("", units), Utf16Error::None);
  EXPECT_TRUE(units.empty());
}

TEST(Utf16, RefusesOrReplacesInvalidUtf8) {
  struct Case {
    const char* what;
    std::string utf8;
    Bytes replaced;
  };
  // A malformed sequence becomes one U+FFFD however many bytes it has: the four bytes above
  // U+10FFFF give a single FD FF. A valid letter after the fault is kept. Some literals are split
  // because A is a hex digit and would be absorbed by the escape before it.
  const Case cases[] = {
      {"stray continuation byte",
       "\x80"
       "A",
       {0xFD, 0xFF, 0x41, 0x00}},
      {"bad lead byte", "\xFF", {0xFD, 0xFF}},
      {"truncated at the end", "A\xE7\x8E", {0x41, 0x00, 0xFD, 0xFF}},
      {"continuation missing mid-text",
       "\xE7"
       "A",
       {0xFD, 0xFF, 0x41, 0x00}},
      {"overlong", "\xC0\xAF", {0xFD, 0xFF}},
      {"encoded surrogate", "\xED\xA0\x80", {0xFD, 0xFF}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {0xFD, 0xFF}},
  };
  for (const Case& c : cases) {
    // Starts with old content so that the empty check proves the refusal cleared it.
    Bytes units{1, 2};
    EXPECT_EQ(Utf8ToUtf16Le(c.utf8, units), Utf16Error::InvalidUtf8) << c.what;
    EXPECT_TRUE(units.empty()) << c.what;
    EXPECT_EQ(Utf8ToUtf16Le(c.utf8, units, InvalidText::Replace), Utf16Error::None) << c.what;
    EXPECT_EQ(units, c.replaced) << c.what;
  }
}

TEST(Utf16, RefusesOrReplacesUnpairedSurrogates) {
  struct Case {
    const char* what;
    Bytes utf16;
    std::string replaced;
  };
  // In the last case the first high surrogate is replaced alone, and the second still pairs with
  // 0xDC00 to give U+10000. A fault must not consume the unit after it.
  const Case cases[] = {
      {"high surrogate at the end", {0x41, 0x00, 0x00, 0xD8}, "A\xEF\xBF\xBD"},
      {"high surrogate before a letter",
       {0x00, 0xD8, 0x41, 0x00},
       "\xEF\xBF\xBD"
       "A"},
      {"lone low surrogate", {0x00, 0xDC}, "\xEF\xBF\xBD"},
      {"two high surrogates", {0x00, 0xD8, 0x00, 0xD8, 0x00, 0xDC}, "\xEF\xBF\xBD\xF0\x90\x80\x80"},
  };
  for (const Case& c : cases) {
    std::string text = "old";
    EXPECT_EQ(Utf16LeToUtf8(c.utf16, text), Utf16Error::UnpairedSurrogate) << c.what;
    EXPECT_TRUE(text.empty()) << c.what;
    EXPECT_EQ(Utf16LeToUtf8(c.utf16, text, InvalidText::Replace), Utf16Error::None) << c.what;
    EXPECT_EQ(text, c.replaced) << c.what;
  }
}

TEST(Utf16, OddByteCountFailsUnderEitherPolicy) {
  const Bytes odd{0x41, 0x00, 0x42};
  std::string text;
  EXPECT_EQ(Utf16LeToUtf8(odd, text), Utf16Error::OddByteCount);
  // Replacing cannot help here, since the last byte is only half a unit.
  EXPECT_EQ(Utf16LeToUtf8(odd, text, InvalidText::Replace), Utf16Error::OddByteCount);
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace net

/*
 * Checks the Base64 codec in its two forms, plain text and UTF-16 little-endian bytes, on the same
 * inputs. The helpers turn literals into byte vectors and wrap the buffer-writing encoder so that
 * its output can be compared as a value. The forms report bad input differently: Base64Decode
 * throws std::runtime_error, while DecodeBase64Utf16 returns false.
 */
#include "net/share/base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace net {
namespace {

Bytes Ascii(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes Utf16(std::string_view s) {
  Bytes out;
  for (char c : s) out.push_back(static_cast<std::uint8_t>(c)), out.push_back(0);
  return out;
}

// The caller supplies the output memory, so it is sized first: Base64Length counts characters and
// each takes two bytes. One input byte gives 4 characters and so 8 bytes.
Bytes EncodeUtf16(const Bytes& bytes) {
  Bytes out(2 * Base64Length(bytes.size()));
  WriteBase64Utf16(bytes, out.data());
  return out;
}

TEST(Base64, EncodesTheStandardVectorsAsTextAndUtf16) {
  // The last pair covers the two symbols that are neither letters nor digits: FF EF BE splits into
  // the six-bit groups 63, 62, 62, 62.
  const std::vector<std::pair<std::string, std::string>> cases = {{"", ""},
                                                                  {"f", "Zg=="},
                                                                  {"fo", "Zm8="},
                                                                  {"foo", "Zm9v"},
                                                                  {"foob", "Zm9vYg=="},
                                                                  {"fooba", "Zm9vYmE="},
                                                                  {"foobar", "Zm9vYmFy"},
                                                                  {"\xFF\xEF\xBE", "/+++"}};
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Base64Encode(Ascii(plain)), text);
    EXPECT_EQ(EncodeUtf16(Ascii(plain)), Utf16(text)) << text;
    EXPECT_EQ(Base64Decode(text), Ascii(plain));
    Bytes back;
    EXPECT_TRUE(DecodeBase64Utf16(Utf16(text), back)) << text;
    EXPECT_EQ(back, Ascii(plain));
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  Bytes all;
  // 7 is odd, so every run of 256 steps hits each byte value once. The 769 bytes also leave one
  // over after the groups of three, which forces padding.
  for (int i = 0; i < 256 * 3 + 1; ++i) all.push_back(static_cast<std::uint8_t>(i * 7));
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
  Bytes back;
  ASSERT_TRUE(DecodeBase64Utf16(EncodeUtf16(all), back));
  EXPECT_EQ(back, all);
}

TEST(Base64, RefusesWhatIsNotStrictBase64) {
  for (const char* text : {"Zg=", "Zg=a", "Z===", "====", "=AAA", "Zm9v!A==", "Zg==Zg==", "Zm9v YmFy", "Zm\n9v"}) {
    EXPECT_THROW((void)Base64Decode(text), std::runtime_error) << text;
    Bytes out;
    EXPECT_FALSE(DecodeBase64Utf16(Utf16(text), out)) << text;
  }
  Bytes out;
  Bytes highByte = Utf16("Zm9v");
  // Index 3 is the high byte of the second code unit. A decoder that looked at low bytes alone
  // would still see 'm' and accept it.
  highByte[3] = 0x01;  // U+016D is no Base64 character
  EXPECT_FALSE(DecodeBase64Utf16(highByte, out));
  Bytes highPad = Utf16("Zg==");
  highPad[7] = 0x01;
  EXPECT_FALSE(DecodeBase64Utf16(highPad, out));
  EXPECT_FALSE(DecodeBase64Utf16(Bytes{'Z', 0, 'g'}, out));  // half a code unit
}

}  // namespace
}  // namespace net

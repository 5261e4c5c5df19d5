/*
 * Converts text between UTF-8 and little-endian UTF-16, one code point at a time. Towards UTF-16,
 * each decoding step moves an index past the bytes it used and yields one or two code units;
 * towards UTF-8, a surrogate pair is first joined into one code point and then encoded. Each
 * direction handles bad input at one place in its loop, either emptying the output and failing or
 * putting U+FFFD in its place and going on.
 */
#include "net/share/utf16.h"

namespace net {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes the sequence at s[i] and advances i past it; false for a bad sequence. A bad lead byte
// or a missing continuation byte ends the sequence there, so the next byte starts afresh.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) {
    c = b0;
    return true;
  }
  int extra = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07;
  } else {
    return false;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return false;
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
    ++i;
  }
  // The smallest code point allowed for each count of continuation bytes, which rejects overlong
  // forms: C0 80 decodes to 0, below the 0x80 that a two-byte sequence must reach.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  return c >= kMin[extra] && c <= 0x10FFFF && !IsSurrogate(c);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

Utf16Error Utf8ToUtf16Le(std::string_view utf8, std::vector<std::uint8_t>& out, InvalidText invalid) {
  // Never more code units than UTF-8 bytes: write in place, trim at the end.
  out.resize(utf8.size() * 2);
  std::uint8_t* o = out.data();
  // Writes without a bounds check. That holds because a failed decode uses at least one byte and
  // gives one unit, and only a four-byte sequence gives two.
  auto unit = [&o](char32_t u) {
    o[0] = static_cast<std::uint8_t>(u & 0xFF);
    o[1] = static_cast<std::uint8_t>(u >> 8);
    o += 2;
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t c = 0;
    if (!NextCodePoint(utf8, i, c)) {
      if (invalid == InvalidText::Refuse) {
        out.clear();
        return Utf16Error::InvalidUtf8;
      }
      c = kReplacement;
    }
    if (c >= 0x10000) {
      // U+1F600 leaves v = 0xF600, whose upper ten bits give D83D and lower ten DE00.
      const char32_t v = c - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    } else {
      unit(c);
    }
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return Utf16Error::None;
}

Utf16Error Utf16LeToUtf8(std::span<const std::uint8_t> bytes, std::string& out, InvalidText invalid) {
  out.clear();
  if (bytes.size() % 2 != 0) return Utf16Error::OddByteCount;
  out.reserve(bytes.size());
  const std::size_t units = bytes.size() / 2;
  auto at = [&bytes](std::size_t k) -> char32_t {
    return static_cast<char32_t>(bytes[2 * k]) | (static_cast<char32_t>(bytes[2 * k + 1]) << 8);
  };
  for (std::size_t k = 0; k < units; ++k) {
    char32_t c = at(k);
    if (c >= 0xD800 && c <= 0xDBFF && k + 1 < units) {
      const char32_t lo = at(k + 1);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00));
        ++k;
        continue;
      }
    }
    // Only this unit is refused or replaced. After a high surrogate without its partner, the next
    // unit is still examined on its own.
    if (IsSurrogate(c)) {
      if (invalid == InvalidText::Refuse) {
        out.clear();
        return Utf16Error::UnpairedSurrogate;
      }
      c = kReplacement;
    }
    AppendUtf8(out, c);
  }
  return Utf16Error::None;
}

}  // namespace net

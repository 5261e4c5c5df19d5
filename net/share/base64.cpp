#include "net/share/base64.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace net {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The text of every 12-bit value: two characters, `Unit` bytes each (UTF-16LE: the high byte 0).
template <int Unit>
constexpr auto kPairs = [] {
  std::array<std::array<std::uint8_t, 2 * Unit>, 4096> t{};
  for (std::size_t v = 0; v < t.size(); ++v) {
    t[v][0] = static_cast<std::uint8_t>(kAlphabet[v >> 6]);
    t[v][Unit] = static_cast<std::uint8_t>(kAlphabet[v & 63]);
  }
  return t;
}();

// Digit values of the alphabet placed at character `k` of a group of four (shifted by 18 - 6k);
// kBad for every other byte.
constexpr std::uint32_t kBad = 0x80000000u;
constexpr auto kDigits = [] {
  std::array<std::array<std::uint32_t, 256>, 4> t{};
  for (auto& row : t) row.fill(kBad);
  for (std::uint32_t i = 0; i < 64; ++i)
    for (int k = 0; k < 4; ++k) t[k][static_cast<unsigned char>(kAlphabet[i])] = i << (18 - 6 * k);
  return t;
}();

// Writes the text of `bytes` at `o`, `Unit` bytes a character. `o` holds
// Base64Length(bytes.size()) * Unit bytes.
template <int Unit>
void Encode(std::span<const std::uint8_t> bytes, std::uint8_t* o) {
  constexpr std::size_t kPair = 2 * Unit;
  const std::uint8_t* in = bytes.data();
  const std::size_t full = bytes.size() / 3 * 3;
  for (std::size_t i = 0; i < full; i += 3, o += 2 * kPair) {
    const std::uint32_t n = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
    std::memcpy(o, kPairs<Unit>[n >> 12].data(), kPair);
    std::memcpy(o + kPair, kPairs<Unit>[n & 4095].data(), kPair);
  }
  const std::size_t rest = bytes.size() - full;
  if (rest == 0) return;
  const std::uint32_t n = (std::uint32_t(in[full]) << 16) | (rest == 2 ? std::uint32_t(in[full + 1]) << 8 : 0);
  std::memcpy(o, kPairs<Unit>[n >> 12].data(), kPair);
  std::memcpy(o + kPair, kPairs<Unit>[n & 4095].data(), kPair);
  o[3 * Unit] = '=';
  if (rest == 1) o[2 * Unit] = '=';
}

// Character `i` of text stored `Unit` bytes a character, or a byte outside the alphabet when
// the high byte of a UTF-16 unit is set.
template <int Unit>
std::uint8_t Char(const std::uint8_t* text, std::size_t i) {
  if constexpr (Unit == 2) return text[2 * i + 1] == 0 ? text[2 * i] : 0xFF;
  return text[i];
}

// Decodes `chars` characters stored `Unit` bytes a character; false on a bad length or character.
template <int Unit>
bool Decode(const std::uint8_t* text, std::size_t chars, Bytes& out) {
  if (chars % 4 != 0) return false;
  std::size_t pad = 0;
  if (chars >= 1 && Char<Unit>(text, chars - 1) == '=') ++pad;
  if (chars >= 2 && Char<Unit>(text, chars - 2) == '=') ++pad;
  out.resize(chars / 4 * 3 - pad);
  std::uint8_t* o = out.data();
  const std::size_t full = pad ? chars - 4 : chars;
  std::uint32_t bad = 0;   // kBad once any character is outside the alphabet
  std::uint32_t high = 0;  // the high bytes of UTF-16 units, all 0 in Base64 text
  for (std::size_t i = 0; i < full; i += 4, o += 3) {
    const std::uint8_t* p = text + i * Unit;
    if constexpr (Unit == 2) high |= p[1] | p[3] | p[5] | p[7];
    const std::uint32_t n = kDigits[0][p[0]] | kDigits[1][p[Unit]] | kDigits[2][p[2 * Unit]] | kDigits[3][p[3 * Unit]];
    bad |= n;
    o[0] = static_cast<std::uint8_t>(n >> 16);
    o[1] = static_cast<std::uint8_t>(n >> 8);
    o[2] = static_cast<std::uint8_t>(n);
  }
  if ((bad & kBad) != 0 || high != 0) return false;
  if (pad) {
    const std::size_t i = full;
    const std::uint32_t n = kDigits[0][Char<Unit>(text, i)] | kDigits[1][Char<Unit>(text, i + 1)] |
                            (pad == 1 ? kDigits[2][Char<Unit>(text, i + 2)] : 0);
    if ((n & kBad) != 0) return false;
    o[0] = static_cast<std::uint8_t>(n >> 16);
    if (pad == 1) o[1] = static_cast<std::uint8_t>(n >> 8);
  }
  return true;
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out(Base64Length(bytes.size()), '=');
  Encode<1>(bytes, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

Bytes Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) throw std::runtime_error("Base64 text length is not a multiple of 4");
  Bytes out;
  if (!Decode<1>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), out))
    throw std::runtime_error("invalid Base64 character");
  return out;
}

void WriteBase64Utf16(std::span<const std::uint8_t> bytes, std::uint8_t* out) { Encode<2>(bytes, out); }

bool DecodeBase64Utf16(std::span<const std::uint8_t> utf16, Bytes& out) {
  return utf16.size() % 2 == 0 && Decode<2>(utf16.data(), utf16.size() / 2, out);
}

}  // namespace net

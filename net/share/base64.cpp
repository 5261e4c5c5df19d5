#include "net/share/base64.h"

#include <array>
#include <stdexcept>

namespace net {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Digit values of the alphabet; -1 for every other byte.
constexpr std::array<std::int8_t, 256> kDigits = [] {
  std::array<std::int8_t, 256> t{};
  t.fill(-1);
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return t;
}();

// Writes the text of `bytes` at `o`, `Unit` bytes a character (the high byte of a UTF-16 unit 0).
// `o` holds Base64Length(bytes.size()) * Unit bytes.
template <int Unit>
void Encode(std::span<const std::uint8_t> bytes, std::uint8_t* o) {
  auto put = [&o](std::uint32_t n, int chars) {
    for (int k = 0; k < 4; ++k) {
      o[k * Unit] = static_cast<std::uint8_t>(k < chars ? kAlphabet[(n >> (18 - 6 * k)) & 63] : '=');
      if constexpr (Unit == 2) o[k * Unit + 1] = 0;
    }
    o += 4 * Unit;
  };
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) put((bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2], 4);
  if (i + 1 == bytes.size()) put(bytes[i] << 16, 2);
  if (i + 2 == bytes.size()) put((bytes[i] << 16) | (bytes[i + 1] << 8), 3);
}

// The digit of character `i` of text stored `Unit` bytes a character; -1 outside the alphabet.
template <int Unit>
int Digit(const std::uint8_t* text, std::size_t i) {
  if constexpr (Unit == 2)
    if (text[2 * i + 1] != 0) return -1;
  return kDigits[text[i * Unit]];
}

// Decodes `chars` characters stored `Unit` bytes a character; false on a bad length or character.
template <int Unit>
bool Decode(const std::uint8_t* text, std::size_t chars, Bytes& out) {
  if (chars % 4 != 0) return false;
  auto isPad = [&](std::size_t i) { return text[i * Unit] == '=' && (Unit == 1 || text[i * Unit + 1] == 0); };
  std::size_t pad = 0;
  if (chars >= 1 && isPad(chars - 1)) ++pad;
  if (chars >= 2 && isPad(chars - 2)) ++pad;
  out.resize(chars / 4 * 3 - pad);
  std::uint8_t* o = out.data();
  const std::size_t full = pad ? chars - 4 : chars;
  for (std::size_t i = 0; i < full; i += 4, o += 3) {
    const int a = Digit<Unit>(text, i), b = Digit<Unit>(text, i + 1);
    const int c = Digit<Unit>(text, i + 2), d = Digit<Unit>(text, i + 3);
    if ((a | b | c | d) < 0) return false;
    const std::uint32_t n = (std::uint32_t(a) << 18) | (b << 12) | (c << 6) | d;
    o[0] = static_cast<std::uint8_t>(n >> 16);
    o[1] = static_cast<std::uint8_t>(n >> 8);
    o[2] = static_cast<std::uint8_t>(n);
  }
  if (pad) {
    const std::size_t i = full;
    const int a = Digit<Unit>(text, i), b = Digit<Unit>(text, i + 1);
    const int c = pad == 1 ? Digit<Unit>(text, i + 2) : 0;
    if ((a | b | c) < 0) return false;
    const std::uint32_t n = (std::uint32_t(a) << 18) | (b << 12) | (c << 6);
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

void AppendBase64Utf16(std::span<const std::uint8_t> bytes, Bytes& out) {
  const std::size_t at = out.size();
  out.resize(at + 2 * Base64Length(bytes.size()));
  Encode<2>(bytes, out.data() + at);
}

bool DecodeBase64Utf16(std::span<const std::uint8_t> utf16, Bytes& out) {
  return utf16.size() % 2 == 0 && Decode<2>(utf16.data(), utf16.size() / 2, out);
}

}  // namespace net

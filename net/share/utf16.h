#pragma once
// UTF-8 <-> UTF-16 little-endian conversion (no byte-order mark) for the texts that travel in
// frames and serialized values. Pure functions; any thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// What a conversion does with a sequence it cannot convert.
enum class InvalidText : std::uint8_t {
  Refuse = 0,   // the conversion fails
  Replace = 1,  // the sequence becomes U+FFFD
};

enum class Utf16Error : std::uint8_t {
  None = 0,
  InvalidUtf8 = 1,        // malformed, overlong, surrogate or above U+10FFFF
  OddByteCount = 2,       // UTF-16 text must be whole code units
  UnpairedSurrogate = 3,  // a high surrogate without its low one, or a lone low one
};

// Converts `utf8` into `out` (replacing its contents). Returns None, or under Refuse
// InvalidUtf8 at the first bad sequence (`out` is then empty). Never fails under Replace.
[[nodiscard]] Utf16Error Utf8ToUtf16Le(std::string_view utf8, std::vector<std::uint8_t>& out,
                                       InvalidText invalid = InvalidText::Refuse);

// Converts UTF-16LE `bytes` into `out` (replacing its contents). Returns None, OddByteCount for
// an odd byte count under either policy, or under Refuse UnpairedSurrogate (`out` is then empty).
[[nodiscard]] Utf16Error Utf16LeToUtf8(std::span<const std::uint8_t> bytes, std::string& out,
                                       InvalidText invalid = InvalidText::Refuse);

}  // namespace net

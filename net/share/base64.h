#pragma once
// Standard Base64 (with "=" padding) for byte arrays in JSON, as 8-bit text or straight as
// UTF-16LE code units (the remote-call encoding's JSON text). Pure functions; any thread.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "net/share/value.h"

namespace net {

[[nodiscard]] std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Strict: throws std::runtime_error on a length that is not a multiple of 4 or a character
// outside the alphabet.
[[nodiscard]] Bytes Base64Decode(std::string_view text);

// Length in characters of the Base64 text of `byteCount` bytes.
[[nodiscard]] constexpr std::size_t Base64Length(std::size_t byteCount) { return (byteCount + 2) / 3 * 4; }
// Writes the Base64 text of `bytes` as UTF-16LE code units (two bytes a character) at `out`,
// which holds 2 * Base64Length(bytes.size()) bytes.
void WriteBase64Utf16(std::span<const std::uint8_t> bytes, std::uint8_t* out);
// Decodes Base64 text given as UTF-16LE code units into `out`, as strictly as Base64Decode;
// false (and `out` unspecified) for anything else.
[[nodiscard]] bool DecodeBase64Utf16(std::span<const std::uint8_t> utf16, Bytes& out);

}  // namespace net

#pragma once
// Internal to NetConvert: what its call encoding (netconvert.cpp) and its JSON encoding
// (netconvert_json.cpp) share.

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/share/base64.h"
#include "net/share/value.h"

namespace net::detail {

// True when buffer[index .. index + count) is a non-empty range inside the buffer.
[[nodiscard]] inline bool RangeValid(std::span<const std::uint8_t> buffer, std::int64_t index, std::int64_t count) {
  return count > 0 && index >= 0 && static_cast<std::uint64_t>(index) <= buffer.size() &&
         static_cast<std::uint64_t>(count) <= buffer.size() - static_cast<std::uint64_t>(index);
}

// A byte array's JSON form is a quoted Base64 string (no escaping needed), written without a
// JSON document: its size in UTF-16LE bytes, and the form written at `out` (that many bytes).
[[nodiscard]] constexpr std::size_t ByteArrayJsonSize(std::size_t byteCount) {
  return 2 * (Base64Length(byteCount) + 2);
}
void WriteByteArrayJson(std::span<const std::uint8_t> bytes, std::uint8_t* out);

}  // namespace net::detail

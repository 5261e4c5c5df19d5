#pragma once
// The call-with-block layout of reliable transfers of kernel 2 and 3:
//
//   +--------+----------------------+--------+------------------+
//   | n i32  | encoded call (n)     | m i32  | byte block (m)   |
//   +--------+----------------------+--------+------------------+
//   0        4                      4+n      8+n
//
// Pure functions; any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "net/share/operation.h"
#include "net/share/value.h"

namespace net {

// The layout for `encodedCall` and `block`.
[[nodiscard]] Bytes BuildCallWithBlock(std::span<const std::uint8_t> encodedCall, std::span<const std::uint8_t> block);

// ResolvingRT: splits `buffer`, decodes the call and passes it with the block to `call`.
// Throws SerializeError when a length runs outside the buffer or the call does not decode.
void ResolvingRT(std::span<const std::uint8_t> buffer, const std::function<void(FuncData call, Bytes block)>& call);

}  // namespace net

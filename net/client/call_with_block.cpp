/*
 * Packs an encoded call and a byte block into one buffer, each behind its own little-endian 32-bit
 * length, and splits such a buffer again. The split checks each length against the buffer before
 * it reads what lies behind it.
 */
#include "net/client/call_with_block.h"

#include "net/share/frame.h"
#include "net/share/netconvert.h"

namespace net {

Bytes BuildCallWithBlock(std::span<const std::uint8_t> encodedCall, std::span<const std::uint8_t> block) {
  Bytes out(8 + encodedCall.size() + block.size());
  WriteInt32Le(out.data(), static_cast<std::int32_t>(encodedCall.size()));
  std::copy(encodedCall.begin(), encodedCall.end(), out.begin() + 4);
  WriteInt32Le(out.data() + 4 + encodedCall.size(), static_cast<std::int32_t>(block.size()));
  std::copy(block.begin(), block.end(), out.begin() + 8 + static_cast<std::ptrdiff_t>(encodedCall.size()));
  return out;
}

void ResolvingRT(std::span<const std::uint8_t> buffer, const std::function<void(FuncData call, Bytes block)>& call) {
  if (buffer.size() < 8) throw SerializeError("call-with-block shorter than its two lengths");
  const std::int32_t n = ReadInt32Le(buffer.data());
  // Comparing with the size minus 8, which the check above keeps from wrapping, avoids an
  // overflowing sum. A 20-byte buffer allows n up to 12; with n = 5, m may reach 7.
  if (n < 0 || static_cast<std::size_t>(n) > buffer.size() - 8)
    throw SerializeError("call length outside the call-with-block data");
  const std::int32_t m = ReadInt32Le(buffer.data() + 4 + n);
  if (m < 0 || static_cast<std::size_t>(m) > buffer.size() - 8 - static_cast<std::size_t>(n))
    throw SerializeError("block length outside the call-with-block data");
  FuncData decoded = NetConvert::Deserialize(buffer, 4, n);
  const auto blockStart = buffer.begin() + 8 + n;
  if (call) call(std::move(decoded), Bytes(blockStart, blockStart + m));
}

}  // namespace net

#pragma once
// StreamResolver: splits a TCP byte stream into frames (the TCP client's ResolveBuffer, and the
// TCP server's BufferHandle with one resolver per connection). Frames arrive back to back; a
// frame split across reads is held (StackStream) and completed by the following reads. Used by
// the receive completion path only (one receive at a time) and Close.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "net/share/frame.h"
#include "net/share/value.h"

namespace net {

class StreamResolver {
 public:
  // (command, buffer, payload index, payload length), as OnRevdBufferHandle.
  using Deliver = std::function<void(std::uint8_t cmd, std::span<const std::uint8_t> buffer, std::int32_t index,
                                     std::int32_t count)>;
  using LogLine = std::function<void(const std::string& text)>;

  // Resolves buffer[index .. count): delivers every whole frame in stream order and holds an
  // incomplete one. A length below 0 or above StackBufferSize drops the rest of the read with a
  // log line.
  void ResolveBuffer(std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count,
                     const Deliver& deliver, const LogLine& log);
  // Forgets the held bytes (Close).
  void Reset();

  [[nodiscard]] std::int32_t stack() const { return stack_; }
  [[nodiscard]] const Bytes& StackStream() const { return stackStream_; }
  [[nodiscard]] std::int32_t StackBufferSize() const { return stackBufferSize_; }
  void SetStackBufferSize(std::int32_t size) { stackBufferSize_ = size; }
  [[nodiscard]] std::int32_t StackNumberMax() const { return stackNumberMax_; }
  void SetStackNumberMax(std::int32_t max) { stackNumberMax_ = max; }

 private:
  std::int32_t stack_ = 0;
  Bytes stackStream_;
  std::int32_t stackBufferSize_ = kStackBufferSize;
  std::int32_t stackNumberMax_ = 50;
};

}  // namespace net

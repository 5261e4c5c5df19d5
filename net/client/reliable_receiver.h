#pragma once
// ReliableReceiver: the incoming reliable transfer being reassembled (revdRTList, at most one).
// Chunks arrive on the receive thread; Clear runs from Close. One lock.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "net/share/buffers.h"
#include "net/share/operation.h"

namespace net {

class ReliableReceiver {
 public:
  struct Handlers {
    // Queue an acknowledgement call (index, complete, command).
    std::function<void(std::int32_t index, bool complete, std::uint8_t cmd)> acknowledge;
    // A decoded call for the main thread (progress calls and delivered calls).
    std::function<void(FuncData call)> call;
    // A completed raw transfer (kernel 1).
    std::function<void(const Bytes& data)> rawData;
  };

  // One chunk frame: `chunk` is the sub-header as read. `progress` is the progress block and
  // `data` the chunk bytes after it. The chunk is stored only when it is the one expected;
  // every chunk is answered with an acknowledgement. Throws SerializeError when a progress
  // block or the completed data does not decode (the chunk is then not stored).
  void ReliableTransport(std::uint8_t cmd, const RTChunkHeader& chunk, std::span<const std::uint8_t> progress,
                         std::span<const std::uint8_t> data, const Handlers& handlers);

  // Drops the transfer being reassembled.
  void Clear();
  [[nodiscard]] bool Active() const;
  // The chunk expected next (0 when none is active).
  [[nodiscard]] std::int32_t ExpectedIndex() const;

 private:
  void Deliver(std::uint8_t kernel, const Bytes& data, const Handlers& handlers);

  mutable std::mutex mutex_;
  std::optional<RevdRTBuffer> revdRT_;
};

// The whole-number percentage that `held` bytes are of `total` (0 for a total of 0 or less).
[[nodiscard]] std::int32_t TransferPercent(std::size_t held, std::int32_t total);

}  // namespace net

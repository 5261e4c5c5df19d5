#include "net/client/reliable_receiver.h"

#include <cmath>

#include "net/client/call_with_block.h"
#include "net/share/netconvert.h"

namespace net {

std::int32_t TransferPercent(std::size_t held, std::int32_t total) {
  if (total <= 0) return 0;
  const double percent = std::trunc(static_cast<double>(held) / total * 100.0);
  return static_cast<std::int32_t>(std::min(percent, 2147483647.0));
}

// 1. The first chunk of a transfer opens it (expected index 0).
// 2. The expected chunk: kernel 3 queues its progress call with the percentage held before it;
//    the chunk is appended; when the data is whole it is acknowledged as complete, delivered
//    by kernel and the transfer ends; otherwise the next chunk is expected.
// 3. Every other case acknowledges (expected index, false), asking for the expected chunk.
void ReliableReceiver::ReliableTransport(std::uint8_t cmd, const RTChunkHeader& chunk,
                                         std::span<const std::uint8_t> progress, std::span<const std::uint8_t> data,
                                         const Handlers& handlers) {
  std::optional<FuncData> progressCall;
  std::optional<Bytes> completed;
  std::int32_t ackIndex = 0;
  {
    std::lock_guard lock(mutex_);
    if (!revdRT_) revdRT_.emplace();
    RevdRTBuffer& current = *revdRT_;
    if (chunk.rtIndex == current.index) {
      if (chunk.kernel == 3) {
        progressCall = NetConvert::Deserialize(progress, 0, static_cast<std::int64_t>(progress.size()));
        progressCall->pars.emplace_back(TransferPercent(current.stream.size(), chunk.rtLength));
      }
      current.stream.insert(current.stream.end(), data.begin(), data.end());
      if (current.stream.size() >= static_cast<std::size_t>(std::max(chunk.rtLength, 0))) {
        ackIndex = current.index;
        completed = std::move(current.stream);
        revdRT_.reset();
      } else {
        ++current.index;
      }
    }
    if (!completed) ackIndex = revdRT_->index;
  }
  if (progressCall && handlers.call) handlers.call(std::move(*progressCall));
  if (handlers.acknowledge) handlers.acknowledge(ackIndex, completed.has_value(), cmd);
  if (completed) Deliver(chunk.kernel, *completed, handlers);
}

void ReliableReceiver::Deliver(std::uint8_t kernel, const Bytes& data, const Handlers& handlers) {
  if (kernel == 1) {
    if (handlers.rawData) handlers.rawData(data);
    return;
  }
  if (kernel == 2 || kernel == 3) {
    ResolvingRT(data, [&](FuncData call, Bytes block) {
      call.pars.emplace_back(std::move(block));
      if (handlers.call) handlers.call(std::move(call));
    });
    return;
  }
  FuncData call = NetConvert::Deserialize(data);
  if (handlers.call) handlers.call(std::move(call));
}

void ReliableReceiver::Clear() {
  std::lock_guard lock(mutex_);
  revdRT_.reset();
}

bool ReliableReceiver::Active() const {
  std::lock_guard lock(mutex_);
  return revdRT_.has_value();
}

std::int32_t ReliableReceiver::ExpectedIndex() const {
  std::lock_guard lock(mutex_);
  return revdRT_ ? revdRT_->index : 0;
}

}  // namespace net

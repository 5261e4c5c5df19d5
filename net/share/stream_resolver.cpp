/*
 * Cuts received bytes into frames and hands each complete one to a callback, carrying an
 * unfinished tail over to the next call. The tail and the count of reads that ended unfinished
 * persist between calls, so reads must arrive in stream order, and Reset clears both before
 * another stream starts.
 */
#include "net/share/stream_resolver.h"

namespace net {

void StreamResolver::ResolveBuffer(std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count,
                                   const Deliver& deliver, const LogLine& log) {
  if (index < 0 || count < index || static_cast<std::size_t>(count) > buffer.size()) return;
  if (stack_ >= stackNumberMax_) {
    stack_ = 0;
    stackStream_.clear();
    if (log) log("数据有可能错乱，或设置叠包次数过低, 叠包数量达到" + std::to_string(stackNumberMax_) + "次以上...");
  }
  // Backs the span passed to deliver whenever earlier bytes were held, so a callback must copy
  // what it wants to keep beyond its own return.
  Bytes held;
  std::span<const std::uint8_t> data = buffer.subspan(0, static_cast<std::size_t>(count));
  std::size_t at = static_cast<std::size_t>(index);
  if (stack_ > 0) {
    held = std::move(stackStream_);
    held.insert(held.end(), data.begin() + index, data.end());
    stackStream_.clear();
    data = held;
    at = 0;
  }
  while (at < data.size()) {
    const FrameResult r = ResolveStreamFrame(data, at, data.size());
    const bool corrupt =
        r.error == FrameError::NegativeLength || r.error == FrameError::TooLarge || r.frame.length > stackBufferSize_;
    if (corrupt) {
      stack_ = 0;
      stackStream_.clear();
      if (log) log("数据帧长度无效(" + std::to_string(r.frame.length) + "), 丢弃本次接收的其余数据!");
      return;
    }
    if (r.error == FrameError::Incomplete) {
      stackStream_.assign(data.begin() + static_cast<std::ptrdiff_t>(at), data.end());
      ++stack_;
      return;
    }
    if (deliver) deliver(r.frame.cmd, data, static_cast<std::int32_t>(r.frame.payloadIndex), r.frame.length);
    stack_ = 0;
    at = r.frame.End();
  }
}

void StreamResolver::Reset() {
  stack_ = 0;
  stackStream_.clear();
}

}  // namespace net

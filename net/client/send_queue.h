#pragma once
// SendQueue: the client's queue of frames to send (sendBuffers), first in first out. Any thread
// pushes; the send worker pops and may wait for work. Bounded, so that a long time offline
// cannot exhaust memory: a push past the limit is refused and the frames already queued stay.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>

#include "net/share/buffers.h"

namespace net {

class SendQueue {
 public:
  // Default limit on queued frames.
  static constexpr std::size_t kDefaultLimit = 100000;

  // Appends `buffer`. Returns false (the buffer is not queued) when the queue holds Limit()
  // frames already.
  bool Push(SendBuffer buffer);
  // The oldest frame; nullopt when the queue is empty.
  std::optional<SendBuffer> TryPop();
  // Waits until a frame is queued, `timeout` has passed or a stop is requested.
  void WaitForWork(std::stop_token stop, std::chrono::milliseconds timeout);

  [[nodiscard]] std::size_t Count() const;
  [[nodiscard]] std::size_t Limit() const;
  void SetLimit(std::size_t limit);
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<SendBuffer> queue_;
  std::size_t limit_ = kDefaultLimit;
};

}  // namespace net

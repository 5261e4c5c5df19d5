#pragma once
// WakeSignal: lets a polling worker sleep until someone signals new work, with its polling
// period as the longest wait. Any thread may Notify; one worker waits.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>

namespace net {

class WakeSignal {
 public:
  void Notify() {
    {
      std::lock_guard lock(mutex_);
      ++sequence_;
    }
    cv_.notify_all();
  }
  // Waits until a Notify newer than the last wait, `timeout` or a stop. Returns false on stop.
  bool Wait(std::stop_token stop, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, stop, timeout, [this] { return sequence_ != seen_; });
    seen_ = sequence_;
    return !stop.stop_requested();
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any cv_;
  std::uint64_t sequence_ = 0;
  std::uint64_t seen_ = 0;
};

}  // namespace net

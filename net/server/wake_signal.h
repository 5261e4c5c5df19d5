#pragma once
// WakeSignal: lets a worker sleep for a period and be woken early when new work arrives
// (the reliable-transfer worker is woken by an acknowledgement). Any thread.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

namespace net::server {

class WakeSignal {
 public:
  void Notify() {
    {
      std::lock_guard lock(mutex_);
      pending_ = true;
    }
    cv_.notify_all();
  }
  // Waits up to `duration`, less when notified; false when a stop was asked.
  bool WaitFor(const std::stop_token& stop, std::chrono::microseconds duration) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, stop, duration, [this] { return pending_; });
    pending_ = false;
    return !stop.stop_requested();
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any cv_;
  bool pending_ = false;
};

}  // namespace net::server

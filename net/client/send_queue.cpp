/*
 * Passes frames from any pushing thread to the popping one through a deque under a single mutex,
 * with a condition variable that wakes a waiter when a frame comes in.
 */
#include "net/client/send_queue.h"

namespace net {

bool SendQueue::Push(SendBuffer buffer) {
  {
    std::lock_guard lock(mutex_);
    // SetLimit may put the limit below the current count; pushes are then refused until enough
    // frames have been popped.
    if (queue_.size() >= limit_) return false;
    queue_.push_back(std::move(buffer));
  }
  ready_.notify_one();
  return true;
}

std::optional<SendBuffer> SendQueue::TryPop() {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) return std::nullopt;
  SendBuffer front = std::move(queue_.front());
  queue_.pop_front();
  return front;
}

void SendQueue::WaitForWork(std::stop_token stop, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, stop, timeout, [this] { return !queue_.empty(); });
}

std::size_t SendQueue::Count() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::size_t SendQueue::Limit() const {
  std::lock_guard lock(mutex_);
  return limit_;
}

void SendQueue::SetLimit(std::size_t limit) {
  std::lock_guard lock(mutex_);
  limit_ = limit;
}

void SendQueue::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace net

#pragma once
// LockedList: a first-in first-out list guarded by one lock, for the lists that the receive
// thread fills and the pump's thread drains (revdBuffers, events). Any thread.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace net {

template <class T>
class LockedList {
 public:
  void Push(T item) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }
  // The first entry, removed; nullopt when empty.
  std::optional<T> PopFront() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    T front = std::move(items_.front());
    items_.pop_front();
    return front;
  }
  [[nodiscard]] std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    items_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<T> items_;
};

}  // namespace net

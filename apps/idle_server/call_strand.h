#pragma once
// CallStrand: runs one connection's calls on a shared TaskQueue one at a time, in the order
// they arrived, so a "SaveData" behind a "Login" sees the login, while other connections' calls
// run beside them. Any thread may post.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "net/server/task_queue.h"

namespace idle_server {

class CallStrand : public std::enable_shared_from_this<CallStrand> {
 public:
  void Post(net::server::TaskQueue& queue, std::function<void()> call) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(call));
      if (running_) return;  // the running drain takes it
      running_ = true;
    }
    (void)queue.Post([self = shared_from_this()] { self->Drain(); });
  }

 private:
  void Drain() {
    for (;;) {
      std::function<void()> call;
      {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) {
          running_ = false;
          return;
        }
        call = std::move(pending_.front());
        pending_.pop_front();
      }
      try {
        call();
      } catch (...) {
        // a call's failure is its own; the next ones still run
      }
    }
  }

  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  bool running_ = false;
};

}  // namespace idle_server

#include "net/server/send_pool.h"

#include <pthread.h>

#include <algorithm>
#include <latch>

namespace net::server {

SendPool::SendPool(std::size_t threads) {
  for (std::size_t i = 0; i < threads; ++i)
    threads_.emplace_back([this] {
      pthread_setname_np(pthread_self(), "SendPool");
      Run();
    });
}

SendPool::~SendPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void SendPool::Run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

void SendPool::ForEach(std::size_t count, const std::function<void(std::size_t)>& work) {
  if (count == 0) return;
  const std::size_t parts = std::min(threads_.size() + 1, (count + kInlineBelow - 1) / kInlineBelow);
  if (parts <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  const std::size_t per = (count + parts - 1) / parts;
  auto runPart = [&work, per, count](std::size_t part) {
    const std::size_t end = std::min(count, (part + 1) * per);
    for (std::size_t i = part * per; i < end; ++i) work(i);
  };
  std::latch done(static_cast<std::ptrdiff_t>(parts - 1));
  {
    std::lock_guard lock(mutex_);
    for (std::size_t part = 1; part < parts; ++part)
      tasks_.emplace_back([&runPart, &done, part] {
        try {
          runPart(part);
        } catch (...) {
          // a failing send must not leave the caller waiting
        }
        done.count_down();
      });
  }
  wake_.notify_all();
  try {
    runPart(0);
  } catch (...) {
    done.wait();  // the other parts still use `work`
    throw;
  }
  done.wait();
}

}  // namespace net::server

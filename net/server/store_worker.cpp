/*
 * Feeds a single thread from a mutex-guarded queue: Post wraps the work in a packaged task, and
 * Run takes tasks from the front and executes them outside the lock.
 */
#include "net/server/store_worker.h"

namespace net::server {

// thread_ is the last member declared, so the queue, mutex and flag exist before Run can touch
// them.
StoreWorker::StoreWorker() : thread_([this] { Run(); }) {}

StoreWorker::~StoreWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::shared_future<void> StoreWorker::Post(std::function<void()> work) {
  std::packaged_task<void()> task(std::move(work));
  std::shared_future<void> done = task.get_future().share();
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
  return done;
}

void StoreWorker::Run() {
  for (;;) {
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace net::server

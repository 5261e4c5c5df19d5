/*
 * Lets a fixed set of threads drain one locked queue: Post adds a packaged task and wakes one
 * thread, Run executes tasks unlocked, and an exception ends up in the task's future.
 */
#include "net/server/task_queue.h"

#include <pthread.h>

namespace net::server {

TaskQueue::TaskQueue(std::size_t threads, const char* name) {
  for (std::size_t i = 0; i < (threads == 0 ? 1 : threads); ++i)
    threads_.emplace_back([this, name] {
      pthread_setname_np(pthread_self(), name);
      Run();
    });
}

// Must not be called from a queued task, since a thread cannot join itself.
void TaskQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

std::shared_future<void> TaskQueue::Post(std::function<void()> work) {
  std::packaged_task<void()> task(std::move(work));
  std::shared_future<void> done = task.get_future().share();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return done;  // the task is dropped: its future reports a broken promise
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
  return done;
}

void TaskQueue::Run() {
  for (;;) {
    std::packaged_task<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue after the wait means stopping, so tasks queued before Stop are still run
      // first.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

}  // namespace net::server

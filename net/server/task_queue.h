#pragma once
// TaskQueue: background threads that run posted tasks. With one thread (the player store's)
// tasks run one after another in the order posted, so two writes of one record never
// interleave; with more they run side by side. Any thread may post; Stop (and the destructor)
// runs what is queued, then ends the threads.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace net::server {

class TaskQueue {
 public:
  // `name` names the threads for debuggers (at most 15 characters).
  explicit TaskQueue(std::size_t threads = 1, const char* name = "TaskQueue");
  ~TaskQueue() { Stop(); }
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  // Queues `work`; the future is ready when it has run and carries what it threw. After Stop,
  // nothing is queued and the future reports std::future_errc::broken_promise.
  std::shared_future<void> Post(std::function<void()> work);
  // Runs what is queued, then ends the threads. Idempotent.
  void Stop();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace net::server

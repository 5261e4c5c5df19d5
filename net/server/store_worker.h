#pragma once
// StoreWorker: one background thread that runs the player store's file tasks one after another,
// in the order they were posted, so two writes of one record never interleave. Any thread may
// post; the destructor runs what is queued, then stops.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace net::server {

class StoreWorker {
public:
  StoreWorker();
  ~StoreWorker();
  StoreWorker(const StoreWorker&) = delete;
  StoreWorker& operator=(const StoreWorker&) = delete;

  // Queues `work`; the future is ready when it has run and carries what it threw.
  std::shared_future<void> Post(std::function<void()> work);

private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<void()>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace net::server

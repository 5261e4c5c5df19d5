#pragma once
// SendPool: the fixed pool of threads that multicasts and relays fan out over. Created once
// with the server; ForEach splits the work between the pool and the calling thread and returns
// when every part is done. Any thread may call ForEach.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace net::server {

class SendPool {
public:
  explicit SendPool(std::size_t threads);
  ~SendPool();
  SendPool(const SendPool&) = delete;
  SendPool& operator=(const SendPool&) = delete;

  // Calls `work(i)` for every i in [0, count), spread over the pool; returns when all are done.
  // Small counts run on the calling thread alone.
  void ForEach(std::size_t count, const std::function<void(std::size_t)>& work);

  // Fewer items than this are not worth handing to other threads.
  static constexpr std::size_t kInlineBelow = 16;

private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace net::server

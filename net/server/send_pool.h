#pragma once
// SendPool: the fixed pool of threads that multicasts and relays fan out over. Created once
// with the server; ForEach splits the work between the pool and the calling thread and returns
// when every part is done. Any thread may call ForEach.

#include <cstddef>
#include <functional>

#include "net/server/task_queue.h"

namespace net::server {

class SendPool {
 public:
  explicit SendPool(std::size_t threads);
  SendPool(const SendPool&) = delete;
  SendPool& operator=(const SendPool&) = delete;

  // Calls `work(i)` for every i in [0, count), spread over the pool; returns when all are done.
  // Small counts run on the calling thread alone.
  void ForEach(std::size_t count, const std::function<void(std::size_t)>& work);

  // Fewer items than this are not worth handing to other threads.
  static constexpr std::size_t kInlineBelow = 16;

 private:
  std::size_t threads_;
  TaskQueue queue_;
};

}  // namespace net::server

#include "net/server/send_pool.h"

#include <algorithm>
#include <vector>

namespace net::server {

SendPool::SendPool(std::size_t threads) : threads_(threads), queue_(threads, "SendPool") {}

void SendPool::ForEach(std::size_t count, const std::function<void(std::size_t)>& work) {
  if (count == 0) return;
  const std::size_t parts = std::min(threads_ + 1, (count + kInlineBelow - 1) / kInlineBelow);
  if (parts <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  const std::size_t per = (count + parts - 1) / parts;
  auto runPart = [&work, per, count](std::size_t part) {
    const std::size_t end = std::min(count, (part + 1) * per);
    for (std::size_t i = part * per; i < end; ++i) work(i);
  };
  std::vector<std::shared_future<void>> others;
  for (std::size_t part = 1; part < parts; ++part) others.push_back(queue_.Post([&runPart, part] { runPart(part); }));
  // The other parts use `work` until they are done; their failures are theirs (a failing
  // send must not fail the caller), the calling thread's part reports its own.
  const auto waitForOthers = [&others] {
    for (const auto& f : others) {
      try {
        f.get();
      } catch (...) {
      }
    }
  };
  try {
    runPart(0);
  } catch (...) {
    waitForOthers();
    throw;
  }
  waitForOthers();
}

}  // namespace net::server

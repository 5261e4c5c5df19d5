#pragma once
// The bounded wait of the network tests: polls `done` every millisecond until it holds or
// `limit` has passed, and answers whether it held. Loops never outlive the limit.

#include <chrono>
#include <functional>
#include <thread>

namespace net::test {

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace net::test

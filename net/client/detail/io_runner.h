#pragma once
// Internal: the client's Asio event loop and the one thread that runs it. Completions of
// asynchronous receives, connects and timers run on that thread. Includes Asio: only the
// client's .cpp files include this header.

#include <asio.hpp>

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace net::detail {

class IoRunner {
 public:
  IoRunner() = default;
  IoRunner(const IoRunner&) = delete;
  IoRunner& operator=(const IoRunner&) = delete;
  ~IoRunner() { Close(); }

  [[nodiscard]] asio::io_context& Context() { return io_; }

  // Starts the loop thread unless it runs already.
  void Start();
  // Stops the loop and waits for its thread (not when called from that thread: it is joined
  // by the next Start or the destructor).
  void Stop();
  [[nodiscard]] bool OnLoopThread() const;
  // Stops the loop for good: later Start calls do nothing (the owner is going).
  void Close();

 private:
  void JoinStopped();

  asio::io_context io_;
  mutable std::mutex mutex_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
  std::thread thread_;
  std::vector<std::thread> stopped_;
  bool closed_ = false;
};

}  // namespace net::detail

/*
 * Runs one Asio context on one thread and can start it again after a stop. A work guard keeps
 * run() from returning while nothing is pending. A thread that stops itself from inside a
 * completion cannot join itself, so it is parked in stopped_ for another thread to join.
 */
#include "net/client/detail/io_runner.h"

#include "net/client/worker_threads.h"

namespace net::detail {

void IoRunner::Start() {
  JoinStopped();
  std::lock_guard lock(mutex_);
  if (closed_ || thread_.joinable()) return;
  io_.restart();
  guard_.emplace(asio::make_work_guard(io_));
  thread_ = std::thread([this] {
    NameThisThread("ReceiveHandle");
    for (;;) {
      try {
        io_.run();
        return;
      } catch (...) {
        // a completion that throws must not end the loop
      }
    }
  });
}

void IoRunner::Stop() {
  std::thread thread;
  {
    std::lock_guard lock(mutex_);
    guard_.reset();
    io_.stop();
    // Taken under the lock but joined after it, because a completion still running may call
    // OnLoopThread, which needs the same mutex.
    thread = std::move(thread_);
  }
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    std::lock_guard lock(mutex_);
    stopped_.push_back(std::move(thread));
    return;
  }
  thread.join();
}

void IoRunner::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  Stop();
  JoinStopped();
}

bool IoRunner::OnLoopThread() const {
  std::lock_guard lock(mutex_);
  return thread_.joinable() && thread_.get_id() == std::this_thread::get_id();
}

void IoRunner::JoinStopped() {
  std::vector<std::thread> others;
  {
    std::lock_guard lock(mutex_);
    others = TakeOtherThreads(stopped_);
  }
  for (auto& t : others) t.join();
}

}  // namespace net::detail

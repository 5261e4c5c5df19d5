/*
 * Queues log messages by level and hands them to subscribers on one background thread, so a caller
 * never waits for a subscriber. Log calls push to a level's queue; about once a millisecond the
 * worker takes one message from each level, stamps it and invokes that level's event, then empties
 * queues that reached their limit. The worker is created on first use and stopped at process end,
 * and messages still queued then are not delivered, so call Flush beforehand if they matter.
 */
#include "net/share/ndebug.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace net {
namespace {

// Set once the worker has been stopped at process end; later messages are dropped.
constinit std::atomic<bool> g_stopped{false};

class MessageQueue {
 public:
  void Push(LogMessage message) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(message));
  }
  std::optional<LogMessage> Pop() {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    LogMessage m = std::move(items_.front());
    items_.pop_front();
    return m;
  }
  // Empties the queue when it holds `limit` messages or more.
  void DropIfAtLimit(std::int32_t limit) {
    // Declared outside the lock scope so that the swapped-out messages are destroyed after the
    // mutex is released, and producers do not wait for that.
    std::deque<LogMessage> dropped;
    {
      std::lock_guard lock(mutex_);
      // The signed cast keeps a negative limit negative; compared with an unsigned size it would
      // become huge. A limit of zero or less therefore empties the queue on each pass.
      if (static_cast<std::int64_t>(items_.size()) >= limit) dropped.swap(items_);
    }
  }
  std::size_t Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<LogMessage> items_;
};

struct Level {
  MessageQueue queue;
  NDebug::LogEvent handle;
  // Atomic because setters may run on any thread while the worker reads it.
  std::atomic<std::int32_t> max{100};
};

class Worker {
 public:
  Level log, error, warning;

  Worker() : thread_([this] { Run(); }) {}
  ~Worker() {
    // Set before the thread is stopped, so new messages are turned away in Enqueue instead of
    // reaching a worker being destroyed.
    g_stopped.store(true);
    {
      std::lock_guard lock(mutex_);
      // Changed under the mutex so the worker cannot miss the notification between testing its
      // condition and going to sleep.
      running_ = false;
      paused_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // A pass already under way still finishes; the pause holds from the next one.
  void Pause() {
    std::lock_guard lock(mutex_);
    paused_ = true;
  }
  void Resume() {
    {
      std::lock_guard lock(mutex_);
      paused_ = false;
    }
    wake_.notify_all();
  }
  // An empty queue is not enough, since a message leaves it before its subscriber runs. If the
  // queues are first seen empty at pass count 7, success needs them still empty at 8 or later.
  // Returns false on timeout or stop; while paused, or when called from a subscriber, the count
  // cannot advance and it times out.
  bool Flush(int timeoutMs) {
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool sawEmpty = false;
    std::uint64_t emptyAt = 0;
    while (running_) {
      const bool empty = log.queue.Size() == 0 && error.queue.Size() == 0 && warning.queue.Size() == 0;
      if (!empty) {
        sawEmpty = false;
      } else if (!sawEmpty) {
        sawEmpty = true;
        emptyAt = passes_;
      } else if (passes_ > emptyAt) {
        return true;  // the pass that may have held the last message has finished
      }
      const std::uint64_t seen = passes_;
      if (!passDone_.wait_until(lock, deadline, [&] { return passes_ > seen || !running_; })) return false;
    }
    return false;
  }

 private:
  void Run() {
    while (true) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(1), [&] { return !running_ || paused_; });
        wake_.wait(lock, [&] { return !running_ || !paused_; });
        if (!running_) return;
      }
      // Runs without holding mutex_, so a subscriber may log, pause or resume without deadlock.
      Pass();
      {
        std::lock_guard lock(mutex_);
        ++passes_;
      }
      passDone_.notify_all();
    }
  }

  void Pass() {
    try {
      Deliver(log);
      Deliver(error);
      Deliver(warning);
      // Limits apply after delivery: with a limit of 100, a queue of 100 drops to 99 and is kept,
      // but 101 drops to 100 and is emptied.
      log.queue.DropIfAtLimit(log.max.load());
      error.queue.DropIfAtLimit(error.max.load());
      warning.queue.DropIfAtLimit(warning.max.load());
    } catch (const std::exception& e) {
      error.queue.Push(LogMessage(std::string(e.what())));
    } catch (...) {
      error.queue.Push(LogMessage("unknown failure in the log worker"));
    }
  }

  // One message of a level; a failing subscriber or conversion becomes one error message.
  void Deliver(Level& level) {
    std::optional<LogMessage> m = level.queue.Pop();
    // The message is already removed here, so without a subscriber it is discarded rather than
    // kept for a later one.
    if (!m || !level.handle.HasSubscribers()) return;
    try {
      // The time stamp is taken now, at delivery, not when the message was logged.
      level.handle.Invoke(LogLine(m->Text()));
    } catch (const std::exception& e) {
      error.queue.Push(LogMessage(std::string(e.what())));
    } catch (...) {
      error.queue.Push(LogMessage("unknown failure in a log subscriber"));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable passDone_;
  bool running_ = true;
  bool paused_ = false;
  std::uint64_t passes_ = 0;
  std::thread thread_;  // last: starts after the fields above exist
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

void Enqueue(Level Worker::*level, LogMessage message) {
  // Must come before TheWorker(), which may no longer be used once the static has been destroyed.
  if (g_stopped.load()) return;
  (TheWorker().*level).queue.Push(std::move(message));
}

}  // namespace

void NDebug::Log(LogMessage message) { Enqueue(&Worker::log, std::move(message)); }
void NDebug::LogError(LogMessage message) { Enqueue(&Worker::error, std::move(message)); }
void NDebug::LogWarning(LogMessage message) { Enqueue(&Worker::warning, std::move(message)); }

NDebug::LogEvent& NDebug::LogHandle() { return TheWorker().log.handle; }
NDebug::LogEvent& NDebug::LogErrorHandle() { return TheWorker().error.handle; }
NDebug::LogEvent& NDebug::LogWarningHandle() { return TheWorker().warning.handle; }

std::int32_t NDebug::LogMax() { return TheWorker().log.max.load(); }
std::int32_t NDebug::LogErrorMax() { return TheWorker().error.max.load(); }
std::int32_t NDebug::LogWarningMax() { return TheWorker().warning.max.load(); }
void NDebug::SetLogMax(std::int32_t value) { TheWorker().log.max.store(value); }
void NDebug::SetLogErrorMax(std::int32_t value) { TheWorker().error.max.store(value); }
void NDebug::SetLogWarningMax(std::int32_t value) { TheWorker().warning.max.store(value); }

std::size_t NDebug::LogCount() { return TheWorker().log.queue.Size(); }
std::size_t NDebug::ErrorCount() { return TheWorker().error.queue.Size(); }
std::size_t NDebug::WarningCount() { return TheWorker().warning.queue.Size(); }

void NDebug::Pause() { TheWorker().Pause(); }
void NDebug::Resume() { TheWorker().Resume(); }
bool NDebug::Flush(int timeoutMs) { return TheWorker().Flush(timeoutMs); }

std::string LogStamp(const std::tm& t) {
  char buf[64];
  // std::tm counts years from 1900 and months from 0, so 124 and 0 print as 2024 and 01.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d:%d%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec, t.tm_min, t.tm_sec);
  return buf;
}

std::string LogStampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Fills the caller's own struct, unlike localtime, whose shared buffer another thread could
  // overwrite.
  localtime_r(&now, &local);
  return LogStamp(local);
}

std::string LogLine(std::string_view text) {
  std::string line;
  // The extra 32 characters leave room for the stamp and brackets, avoiding reallocation while
  // appending.
  line.reserve(text.size() + 32);
  line.append("[").append(LogStampNow()).append("] ").append(text);
  return line;
}

}  // namespace net

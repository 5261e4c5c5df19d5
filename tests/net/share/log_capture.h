#pragma once
// Collects the lines one network-log level delivers, for the tests that check what was logged.
// Lines may arrive from the log's worker thread.

#include <mutex>
#include <string>
#include <vector>

#include "net/share/ndebug.h"

namespace net::test {

// Subscribes on construction and unsubscribes on destruction.
class LogCapture {
 public:
  explicit LogCapture(NDebug::LogEvent& event) : event_(event) {
    id_ = event_.Subscribe([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogCapture() { event_.Unsubscribe(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  NDebug::LogEvent& event_;
  SubscriptionId id_ = 0;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace net::test

#pragma once
// NDebug: the network framework's own log. Any thread hands it a message and returns at once;
// one process-wide worker thread stamps each message and passes the line to the subscribers of
// its level (log, error, warning). Subscribers always run on that worker, one at a time.

#include <cstdint>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "net/share/net_event.h"

namespace net {

// A queued message: text now, or a value turned into text when the worker writes it.
class LogMessage {
 public:
  LogMessage() = default;
  LogMessage(std::string text) : text_(std::move(text)) {}
  LogMessage(std::string_view text) : text_(text) {}
  LogMessage(const char* text) : text_(text ? text : "") {}
  template <class T>
  requires(!std::is_convertible_v<T, std::string_view>) LogMessage(T value)
      : make_([v = std::move(value)] {
          std::ostringstream out;
          out << v;
          return out.str();
        }) {}

  // The message's text; may throw when the value's conversion throws.
  [[nodiscard]] std::string Text() const { return make_ ? make_() : text_; }

 private:
  std::string text_;
  std::function<std::string()> make_;
};

class NDebug {
 public:
  using LogEvent = Event<const std::string&>;

  static void Log(LogMessage message);
  static void LogError(LogMessage message);
  static void LogWarning(LogMessage message);

  // The three events; subscribe/unsubscribe through them (atomic list swap).
  static LogEvent& LogHandle();
  static LogEvent& LogErrorHandle();
  static LogEvent& LogWarningHandle();

  // Queue limits [100 each]: a queue holding this many messages or more after a pass is emptied.
  [[nodiscard]] static std::int32_t LogMax();
  [[nodiscard]] static std::int32_t LogErrorMax();
  [[nodiscard]] static std::int32_t LogWarningMax();
  static void SetLogMax(std::int32_t value);
  static void SetLogErrorMax(std::int32_t value);
  static void SetLogWarningMax(std::int32_t value);

  // Messages waiting in each queue.
  [[nodiscard]] static std::size_t LogCount();
  [[nodiscard]] static std::size_t ErrorCount();
  [[nodiscard]] static std::size_t WarningCount();

  // Test and shutdown helpers. Pause holds the worker between passes (producers still enqueue);
  // Flush waits until every queue is empty and the pass in progress has delivered. Flush returns
  // false when that did not happen within `timeoutMs` (for instance while paused).
  static void Pause();
  static void Resume();
  static bool Flush(int timeoutMs = 2000);
};

// "yyyy-MM-dd HH:mm:ss:" followed by the minute and the second again without leading zeros
// (09:07:04 on 5 March 2024 reads "2024-03-05 09:07:04:74").
[[nodiscard]] std::string LogStamp(const std::tm& local);
[[nodiscard]] std::string LogStampNow();
// "[" stamp "] " text.
[[nodiscard]] std::string LogLine(std::string_view text);

}  // namespace net

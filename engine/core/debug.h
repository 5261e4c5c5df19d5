#pragma once
// The engine log: diagnostic lines of the game and of the engine itself.
// Any thread may write; a test can capture the lines with LogCapture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Replaces where lines go (standard error by default); an empty sink restores the default.
  using Sink = std::function<void(const LogLine&)>;
  static void SetSink(Sink sink);
};

// Collects every line written while it lives (and still lets them through to nothing else).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<LogLine>& Lines() const { return lines_; }
  [[nodiscard]] bool Contains(std::string_view fragment) const;
  [[nodiscard]] bool Contains(LogLevel level, std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace engine

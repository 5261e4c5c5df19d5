#pragma once
// A content error in a configuration table (missing resource, a cell that is not a number, a
// short row, a duplicate key, a missing key): the text names the table, the line and the
// column. ThrowConfigError writes the text to the engine log and throws; the game must not
// start on broken content. Main thread.

#include <stdexcept>
#include <string>

namespace game {

class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(const std::string& text) : std::runtime_error(text) {}
};

// Logs `text` as an error and throws ConfigError with it.
[[noreturn]] void ThrowConfigError(const std::string& text);
// Logs "content error: " + `text` as an error: a run-time lookup that refuses instead of throwing.
void LogContentError(const std::string& text);

}  // namespace game

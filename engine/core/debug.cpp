/*
 * Passes each log line to a single process-wide sink, or to standard error when none is set. One
 * mutex covers both writing and replacing the sink, and LogCapture works by installing itself as
 * that sink.
 */
#include "engine/core/debug.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
  // Created on first use, so logging works even during another file's static initialisation.
  static std::mutex m;
  return m;
}

Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  // The lock is held while the sink runs, so a sink must not log or call SetSink itself.
  std::lock_guard lock(SinkMutex());
  if (auto& sink = CurrentSink()) {
    sink(LogLine{level, std::string(text)});
    return;
  }
  // A string_view need not end in a null character, so its length is passed along.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Debug::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  CurrentSink() = std::move(sink);
}

LogCapture::LogCapture() {
  Debug::SetSink([this](const LogLine& line) { lines_.push_back(line); });
}

// Must run before lines_ is freed, as the sink holds `this`.
LogCapture::~LogCapture() { Debug::SetSink(nullptr); }

bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& line : lines_)
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace engine

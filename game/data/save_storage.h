#pragma once
// The save file on disk without losing anything: a whole new file is written beside the old
// one, synced, and renamed over it, while the previous file stays as the backup; an unreadable
// file is moved aside under a name of its own. Main thread.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace game {

class SaveStorage {
 public:
  // "<path>.bak": the file as it was before the last successful write.
  [[nodiscard]] static std::string BackupPath(const std::string& path);
  // "<path>.tmp": the file being written.
  [[nodiscard]] static std::string TempPath(const std::string& path);

  // Writes `bytes` to `path`: temporary file, flushed and synced, the current file kept as the
  // backup, then renamed into place. On failure returns false with `error` set, and `path` and
  // its backup are as they were.
  static bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

  // Moves `path` to "<path>.bad", "<path>.bad1", ... (the first name not taken). Returns the new
  // name; absent (with a log line) when it could not be moved.
  static std::optional<std::string> KeepAside(const std::string& path);

  // The file's bytes; absent when it cannot be opened or read.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path);
  // Everything the stream can still deliver, read in chunks of 4096 bytes.
  [[nodiscard]] static std::vector<std::uint8_t> ReadAllBytes(std::istream& reader);
};

}  // namespace game

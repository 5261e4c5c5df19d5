#pragma once
// The save file on disk without losing anything: a whole new file is written beside the old
// one, synced, and renamed over it, while the previous file stays as the backup; an unreadable
// file is moved aside under a name of its own. Any thread, one write of a path at a time.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "game/data/regular_file.h"

namespace game {

class SaveStorage {
 public:
  // No save the game writes comes near this; a larger file is refused without being read.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  // "<path>.bak": the file as it was before the last successful write.
  [[nodiscard]] static std::string BackupPath(const std::string& path);
  // "<path>.tmp.<process>.<n>": a file being written, a new name for every write, so two
  // writers (two processes, or two threads of one) never share one.
  [[nodiscard]] static std::string TempPath(const std::string& path);
  // Removes temporary files that writes of `path` left behind when a process was killed.
  // Only while holding the data folder's lock (DataFolderLock): then no other writer runs.
  static void RemoveStaleTemporaries(const std::string& path);

  // Writes `bytes` to `path`: temporary file, flushed and synced, the current file kept as the
  // backup, then renamed into place. On failure returns false with `error` set, and `path` and
  // its backup are as they were.
  static bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

  // Moves `path` to "<path>.bad", "<path>.bad1", ... (the first name not taken). Returns the new
  // name; absent (with a log line) when it could not be moved.
  static std::optional<std::string> KeepAside(const std::string& path);

  // The file's bytes: a regular file of at most kMaxFileBytes (ReadRegularFile).
  [[nodiscard]] static RegularFileRead Read(const std::string& path);
  // The same, absent on any failure.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path);
  // Everything the stream can still deliver, read in chunks of 4096 bytes.
  [[nodiscard]] static std::vector<std::uint8_t> ReadAllBytes(std::istream& reader);
};

}  // namespace game

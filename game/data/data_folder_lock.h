#pragma once
// An exclusive hold on the game's data folder for as long as the object lives, so that two
// games never write one save: an advisory lock (flock) on "<folder>/.lock", released by the
// system when the process ends, however it ends. The file names the holder's process id.

#include <optional>
#include <string>

namespace game {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = ".lock";

  // Takes the lock without waiting. Absent, with `error` saying why (another game holds it,
  // with its process id when known, or the lock file cannot be made), when it cannot be taken.
  [[nodiscard]] static std::optional<DataFolderLock> Acquire(const std::string& folder, std::string& error);

  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace game

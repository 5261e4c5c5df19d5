/*
 * Holds the data folder through an flock on a descriptor that one DataFolderLock owns. Acquire
 * opens, locks and only then writes the process id, so a process that is refused leaves the
 * holder's id in place and can quote it in its error.
 */
#include "game/data/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace game {
namespace {

std::string HolderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.empty() ? std::string() : " (process " + pid + ")";
}

}  // namespace

std::optional<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  // No O_TRUNC: it would wipe the holder's id before the lock is won.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since the calls below may change errno.
    const int err = errno;
    error = err == EWOULDBLOCK ? "the data folder " + folder + " is in use by another game" + HolderOf(fd)
                               : "cannot lock " + path + ": " + std::strerror(err);
    ::close(fd);
    return std::nullopt;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // The id only serves error texts, so a failed write does not give up the lock.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  return DataFolderLock(fd);
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    // Releases the lock held so far before taking over the other one.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace game

#include "game/data/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace game {

RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  RegularFileRead result;
  // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    result.missing = errno == ENOENT;
    result.error = path + ": " + std::strerror(errno);
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    result.error = path + ": " + std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    result.error = path + ": not a regular file";
  } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    result.error = path + ": " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes);
  } else {
    // One byte more than the size said, to see a file that grows while it is read.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n < 0) result.error = path + ": " + std::strerror(errno);
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    if (result.error.empty() && got == bytes.size()) result.error = path + ": changed while it was read";
    if (result.error.empty()) {
      bytes.resize(got);
      result.bytes = std::move(bytes);
    }
  }
  ::close(fd);
  return result;
}

}  // namespace game

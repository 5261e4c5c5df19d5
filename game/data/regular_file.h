#pragma once
// Reading a file that anyone could have put in the data folder: only a regular file is read
// (a FIFO, device or directory under that name is refused without blocking in open()), and
// only up to a size limit, checked before reading. Any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct RegularFileRead {
  std::optional<std::vector<std::uint8_t>> bytes;  // absent on any failure
  std::string error;                               // why, when absent
  bool missing = false;                            // nothing (not even a dangling link) there
};

// The whole file at `path` (a link is followed to a regular file). Refused: no file, not a
// regular file, larger than `maxBytes`, a read error.
[[nodiscard]] RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace game

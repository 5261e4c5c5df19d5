/*
 * Keeps records as files under directories named by a reversible encoding of identifiers.
 * DecodeName undoes EncodeName, FindFiles and ReadAll bring records back, and ReplaceFile swaps a
 * record through a temporary file, so a reader opening it finds the old bytes or the new ones, not
 * a mixture. The functions take no locks and share only an atomic counter for temporary names.
 */
#include "net/server/store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace net::server::store_files {
namespace fs = std::filesystem;
namespace {

bool IsPlain(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case is never written, so never read
}

// Reads errno, so it must directly follow the failed call, before another call can change it.
[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path) {
  throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Closes a descriptor on every path out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

void SyncDirectory(const fs::path& dir) {
  Descriptor d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (d.fd < 0 || ::fsync(d.fd) != 0) ThrowErrno("cannot sync directory", dir);
}

// The process ID and the counter keep names apart between processes and threads: record.dat in
// process 812 first gives .record.dat.812.0.tmp. Staying in the same directory keeps the later
// rename within one file system, which it needs to be atomic.
fs::path TemporaryBeside(const fs::path& file) {
  static std::atomic<std::uint64_t> counter{0};
  std::string name = ".";
  name.append(file.filename().string()).append(".").append(std::to_string(::getpid()));
  name.append(".").append(std::to_string(counter++)).append(".tmp");
  return file.parent_path() / name;
}

}  // namespace

std::string EncodeName(std::string_view playerID) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  name.reserve(playerID.size());
  for (const char ch : playerID) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsPlain(c)) {
      name.push_back(ch);
    } else {
      name.push_back('%');
      // The high and low four bits become one digit each: '/' is 0x2F and gives %2F.
      name.push_back(kHex[c >> 4]);
      name.push_back(kHex[c & 0x0F]);
    }
  }
  return name;
}

std::optional<std::string> DecodeName(std::string_view name) {
  std::string id;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (IsPlain(c)) {
      id.push_back(name[i]);
      continue;
    }
    // Two characters must follow the percent sign: for the name %2, index 0 + 2 reaches the size 2
    // and the name is refused.
    if (c != '%' || i + 2 >= name.size()) return std::nullopt;
    const int hi = HexDigit(name[i + 1]);
    const int lo = HexDigit(name[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const auto byte = static_cast<unsigned char>(hi * 16 + lo);
    if (IsPlain(byte)) return std::nullopt;  // EncodeName never escapes a plain byte
    id.push_back(static_cast<char>(byte));
    i += 2;
  }
  return id;
}

std::vector<fs::path> FindFiles(const fs::path& dir, std::string_view fileName) {
  std::vector<fs::path> files;
  std::error_code error;
  if (!fs::is_directory(dir, error)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().filename() == fileName && entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) ThrowErrno("cannot open for reading", file);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) ThrowErrno("cannot read", file);
  return bytes;
}

void ReplaceFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
  const fs::path temporary = TemporaryBeside(file);
  try {
    Descriptor d{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (d.fd < 0) ThrowErrno("cannot create", temporary);
    std::size_t written = 0;
    // write may take fewer bytes than offered: after 4 of 10, the next call starts at offset 4
    // with 6 left. An empty span skips the loop and gives an empty file.
    while (written < bytes.size()) {
      const ssize_t n = ::write(d.fd, bytes.data() + written, bytes.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowErrno("cannot write", temporary);
      written += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (::fsync(d.fd) != 0) ThrowErrno("cannot sync", temporary);
    const int fd = d.fd;
    // Ownership is given up before closing, so the destructor does not close the same number again
    // when close reports an error.
    d.fd = -1;
    if (::close(fd) != 0) ThrowErrno("cannot close", temporary);
    fs::rename(temporary, file);
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
  // A bare file name has an empty parent path, so the current directory is synced instead. Without
  // this sync the rename itself may not survive a crash.
  SyncDirectory(file.has_parent_path() ? file.parent_path() : fs::path("."));
}

bool RemoveEntry(const fs::path& storeDir, std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  const fs::path entry = storeDir / fs::path(std::string(name));
  // symlink_status looks at the link itself, so a link whose target is gone still counts as an
  // entry and is removed.
  if (!fs::exists(fs::symlink_status(entry))) return false;
  fs::remove_all(entry);  // does not follow a symbolic link at `entry`
  return true;
}

}  // namespace net::server::store_files

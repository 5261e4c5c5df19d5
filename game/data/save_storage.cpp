/*
 * Replaces a save file so that its path holds either the old contents or the complete new ones.
 * WriteAtomically writes and syncs a temporary file, turns the current file into the backup,
 * renames the temporary over the path and then syncs the folder. That order matters: the data must
 * be on disk before a name points to it, and the backup must exist before the old file loses its
 * name. Leftovers of interrupted writes are recognised by the naming scheme of TempPath.
 */
#include "game/data/save_storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/debug.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Call this directly after the failing system call, before another one overwrites errno.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, std::string& error) {
  while (size > 0) {
    // write may accept only part of the data, so the loop advances by what was taken. EINTR means
    // a signal arrived before anything was written, and the same piece is tried again.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Errno("write");
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Writes a new file under a name no one else uses (never through a link or into a FIFO).
bool WriteSynced(const std::string& file, const std::vector<std::uint8_t>& bytes, std::string& error) {
  // O_EXCL makes an existing name an error, so callers need a fresh name from TempPath. Mode 0600
  // limits the file to its owner.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Errno("open " + file);
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), error);
  // Without this sync the later rename could reach the disk before the contents, leaving an empty
  // or partial save after a power cut.
  if (ok && ::fsync(fd) != 0) {
    error = Errno("fsync " + file);
    ok = false;
  }
  // The descriptor is closed on every path, but a close error is reported only when no earlier one
  // would be hidden by it.
  if (::close(fd) != 0 && ok) {
    error = Errno("close " + file);
    ok = false;
  }
  return ok;
}

// A rename changes the folder, not the file, so the folder needs its own sync to survive a power
// cut. This is best effort: the new file is already in place, and errors are ignored.
void SyncDirectory(const fs::path& file) {
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Makes `backup` the current `target` (a second name for the same file where the file system
// allows, else a synced copy), replacing an older backup only once the new one is complete.
bool KeepBackup(const std::string& target, const std::string& backup, std::string& error) {
  const std::string staged = SaveStorage::TempPath(backup);
  std::error_code ec;
  // A hard link cannot replace an existing name, hence the staged name and the rename below. The
  // link keeps the old contents reachable when WriteAtomically later renames the new file over
  // target.
  fs::create_hard_link(target, staged, ec);
  if (ec) {
    const auto bytes = SaveStorage::ReadFile(target);
    if (!bytes || !WriteSynced(staged, *bytes, error)) {
      // WriteSynced fills in its own error, so an empty text points to the read, provided the
      // caller passed error in empty.
      if (error.empty()) error = "cannot read " + target;
      fs::remove(staged, ec);
      return false;
    }
  }
  fs::rename(staged, backup, ec);
  if (ec) {
    error = "backup: " + ec.message();
    fs::remove(staged, ec);
    return false;
  }
  return true;
}

}  // namespace

std::string SaveStorage::BackupPath(const std::string& path) { return path + ".bak"; }
std::string SaveStorage::TempPath(const std::string& path) {
  static std::atomic<unsigned> next{0};
  return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(next++);
}

void SaveStorage::RemoveStaleTemporaries(const std::string& path) {
  const fs::path file(path);
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // For "a.dat" these are "a.dat.tmp." and "a.dat.bak.tmp."; the second matches the files
  // KeepBackup stages.
  const std::string prefixes[] = {file.filename().string() + ".tmp.",
                                  fs::path(BackupPath(path)).filename().string() + ".tmp."};
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    for (const std::string& prefix : prefixes) {
      if (name.rfind(prefix, 0) == 0 && entry.is_regular_file(ec)) {
        fs::remove(entry.path(), ec);
        engine::Debug::LogWarning("removed a temporary file left by an interrupted save: " + name);
      }
    }
  }
}

bool SaveStorage::WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
  const std::string temp = TempPath(path);
  std::error_code ec;
  if (!WriteSynced(temp, bytes, error)) {
    fs::remove(temp, ec);
    return false;
  }
  // A failed backup abandons the write while the current file is still untouched. On the first
  // save there is nothing to back up.
  if (fs::exists(path, ec) && !KeepBackup(path, BackupPath(path), error)) {
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, path, ec);
  if (ec) {
    error = "rename: " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  SyncDirectory(path);
  return true;
}

std::optional<std::string> SaveStorage::KeepAside(const std::string& path) {
  std::error_code ec;
  std::string aside = path + ".bad";
  // exists follows links and reports a dangling one as absent, so is_symlink is asked too;
  // otherwise the rename would replace that link.
  for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n) aside = path + ".bad" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    engine::Debug::LogError("存档无法移开: " + path + ": " + ec.message());
    return std::nullopt;
  }
  return aside;
}

RegularFileRead SaveStorage::Read(const std::string& path) { return ReadRegularFile(path, kMaxFileBytes); }

std::optional<std::vector<std::uint8_t>> SaveStorage::ReadFile(const std::string& path) { return Read(path).bytes; }

std::vector<std::uint8_t> SaveStorage::ReadAllBytes(std::istream& reader) {
  std::vector<std::uint8_t> bytes;
  char chunk[4096];
  while (reader) {
    reader.read(chunk, sizeof chunk);
    // The last read usually comes up short and sets the fail state, yet its bytes count: 5000
    // bytes arrive as 4096 and then 904.
    const std::streamsize n = reader.gcount();
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

}  // namespace game

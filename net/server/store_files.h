#pragma once
// The player store's file operations: safe directory names for identifiers, whole-file reads,
// atomic replacement of a record file and confined removal of a record's directory. Plain
// functions, safe from any thread; failures throw std::filesystem::filesystem_error or
// std::system_error naming the path.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace net::server::store_files {

// The directory name of an identifier: bytes of [0-9A-Za-z_-] as they are, every other byte as
// "%XX" (upper-case hex). Decimal identifiers keep their plain names; no name is "." or ".."
// or holds a separator, and two identifiers never share one. Empty for an empty identifier.
[[nodiscard]] std::string EncodeName(std::string_view playerID);
// The identifier of a directory name made by EncodeName; nullopt for any other name.
[[nodiscard]] std::optional<std::string> DecodeName(std::string_view name);

// Every regular file called `fileName` anywhere under `dir`, in path order (the list is empty
// when `dir` does not exist).
[[nodiscard]] std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& dir, std::string_view fileName);
[[nodiscard]] std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file);

// Replaces `file` with `bytes`: writes a temporary file beside it, syncs it, renames it over
// `file` and syncs the directory. On failure the previous file is left as it was.
void ReplaceFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Removes `storeDir`/`name` with all it holds, when `name` is one plain entry name (not empty,
// ".", ".." or holding a separator) and that entry exists; a symbolic link is removed itself,
// never followed. Returns whether anything was removed.
bool RemoveEntry(const std::filesystem::path& storeDir, std::string_view name);

}  // namespace net::server::store_files

/*
 * Finds and reads asset files below a configurable root, and holds the directory for persistent
 * data. LoadText builds on LoadBytes, which builds on FindPath, so a missing file comes back as
 * nullopt through all three. Both directories live in function-level statics shared by the whole
 * process.
 */
#include "engine/resources/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef IDLE_DEFAULT_ASSETS_DIR
#define IDLE_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string& AssetsRootStorage() {
  // Constructed on the first call, so other static initialisers can already use it.
  static std::string root = IDLE_DEFAULT_ASSETS_DIR;
  return root;
}

std::string& PersistentStorage() {
  static std::string dir;
  return dir;
}

std::string WithTrailingSeparator(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

}  // namespace

void Resources::SetAssetsRoot(std::string root) { AssetsRootStorage() = std::move(root); }
const std::string& Resources::AssetsRoot() { return AssetsRootStorage(); }

std::optional<std::string> Resources::FindPath(std::string_view resourcePath) {
  // The empty extension comes first, so a file with the exact name wins over one with an added
  // extension.
  static constexpr const char* kExtensions[] = {"", ".csv", ".txt", ".json", ".png", ".wav", ".ogg"};
  const fs::path base = fs::path(AssetsRoot()) / fs::path(std::string(resourcePath));
  std::error_code ec;
  for (const char* ext : kExtensions) {
    fs::path candidate = base;
    // Appends to the name without a separator and replaces nothing: "a.b" becomes "a.b.csv".
    candidate += ext;
    // With the error code overload, a failed lookup counts as no match instead of throwing.
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view resourcePath) {
  auto path = FindPath(resourcePath);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) {
  auto bytes = LoadBytes(resourcePath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

void Resources::SetPersistentDataPath(std::string dir) {
  PersistentStorage() = WithTrailingSeparator(std::move(dir));
  std::error_code ec;
  fs::create_directories(PersistentStorage(), ec);
}

const std::string& Resources::PersistentDataPath() {
  // An empty string means not set yet. The null arguments select the working-directory fallback,
  // and going through the setter also tries to create the directory.
  if (PersistentStorage().empty()) SetPersistentDataPath(DefaultPersistentDataPath(nullptr, nullptr));
  return PersistentStorage();
}

std::string Resources::DefaultPersistentDataPath(const char* xdgDataHome, const char* home) {
  // A variable that is set but empty is treated like a missing one, so the next choice applies.
  if (xdgDataHome && *xdgDataHome) return WithTrailingSeparator(std::string(xdgDataHome) + "/idle_archer");
  if (home && *home) return WithTrailingSeparator(std::string(home) + "/.local/share/idle_archer");
  return WithTrailingSeparator("idle_archer_data");
}

}  // namespace engine

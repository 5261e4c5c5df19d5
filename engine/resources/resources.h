#pragma once
// Loads content (text, bytes) by resource path from the assets folder, and knows the
// persistent-storage directory. Main thread; the roots are set once by the app at start.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // Folder that resource paths are relative to (the project's assets/ by default).
  static void SetAssetsRoot(std::string root);
  [[nodiscard]] static const std::string& AssetsRoot();

  // "config/cfg_Level" finds assets/config/cfg_Level, or the first of the known extensions
  // (.csv .txt .json .png .wav .ogg) after it. Absent when nothing matches.
  [[nodiscard]] static std::optional<std::string> FindPath(std::string_view resourcePath);
  [[nodiscard]] static std::optional<std::string> LoadText(std::string_view resourcePath);
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view resourcePath);

  // The persistent-storage directory; always ends with a path separator, created on demand.
  // The app sets it from DefaultPersistentDataPath(getenv("XDG_DATA_HOME"), getenv("HOME")) or
  // a setting; unset, it is "idle_archer_data/" in the working directory.
  static void SetPersistentDataPath(std::string dir);
  [[nodiscard]] static const std::string& PersistentDataPath();
  [[nodiscard]] static std::string DefaultPersistentDataPath(const char* xdgDataHome, const char* home);
};

}  // namespace engine

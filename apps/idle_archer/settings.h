#pragma once
// The game's settings: defaults shipped in assets/settings.json, overridden by the player's
// own settings.json in the data directory, then by command-line options. Only the app reads
// them; the libraries below receive plain values. Main thread.

#include <string>
#include <string_view>
#include <vector>

namespace idle_archer {

struct Settings {
  std::string serverHost = "127.0.0.1";  // the game server (account panel)
  int serverPort = 666;
  std::string clockUrl = "https://www.baidu.com/";  // its "Date" header is the network time
  std::string storeUrl;                             // the store-review button's page
  std::string adUnit;                               // rewarded-ad unit identifier
  int adLoadSeconds = 1;                            // the stand-in ad SDK: time to load an ad
  int adShowSeconds = 5;                            // and to watch one in the window
  std::string dataDir;                              // empty: the per-user default
  std::string font;                                 // empty: fontconfig's Chinese font
  bool sound = true;
  int windowWidth = 720;
  int windowHeight = 1280;
  bool vsync = true;
  int fps = 60;  // frame cap when vsync is off or unavailable
};

// Applies the keys present in a JSON object onto `settings`. Keys of the wrong type are
// skipped and reported in `problems`; unknown keys are reported too. Returns false (settings
// unchanged) when the text is not a JSON object.
bool ApplySettingsJson(std::string_view json, Settings& settings, std::vector<std::string>& problems);

// Reads a settings file when it exists. A missing file is not a problem; an unreadable or
// malformed one is reported and leaves `settings` as it was (the file is never rewritten).
void ApplySettingsFile(const std::string& path, Settings& settings, std::vector<std::string>& problems);

// The data directory: the setting when set, else $XDG_DATA_HOME/idle_archer/ or
// ~/.local/share/idle_archer/ (engine::Resources::DefaultPersistentDataPath).
[[nodiscard]] std::string ResolveDataDir(const Settings& settings);

}  // namespace idle_archer

/*
 * Lays JSON text over an existing Settings value. ApplySettingsFile reads a file and works on a
 * copy, ApplySettingsJson parses the text and passes its known keys to Read, and range checks then
 * repair the merged result. Keys that are absent or of the wrong type leave their field alone, so
 * sources can be applied one after another, the later one winning. Complaints are collected as
 * text in `problems`.
 */
#include "apps/idle_archer/settings.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/resources/resources.h"

namespace idle_archer {
namespace {

using nlohmann::json;

template <typename T>
void Read(const json& obj, const char* key, T& out, std::vector<std::string>& problems) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  bool ok = false;
  // The type must match exactly: 60.0 is no integer and 1 is no boolean, so both are reported and
  // the old value stays.
  if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
  else if constexpr (std::is_same_v<T, int>) ok = it->is_number_integer();
  else ok = it->is_string();
  if (!ok) {
    problems.push_back(std::string("setting \"") + key + "\" has the wrong type: " + it->dump());
    return;
  }
  if constexpr (std::is_same_v<T, int>) {
    // nlohmann converts by a plain cast: 4294967962 would become 666.
    const bool fits = it->is_number_unsigned()
                          ? it->get<std::uint64_t>() <= std::uint64_t{INT_MAX}
                          : it->get<std::int64_t>() >= INT_MIN && it->get<std::int64_t>() <= INT_MAX;
    if (!fits) {
      problems.push_back(std::string("setting \"") + key + "\" is out of range: " + it->dump());
      return;
    }
  }
  out = it->get<T>();
}

}  // namespace

bool ApplySettingsJson(std::string_view text, Settings& s, std::vector<std::string>& problems) {
  // The `false` turns parse exceptions off; malformed text gives a discarded value instead.
  json obj = json::parse(text, nullptr, false);
  if (obj.is_discarded() || !obj.is_object()) {
    problems.emplace_back("settings are not a JSON object");
    return false;
  }
  // Keep this list in step with the Read calls below: a key missing here would be reported as
  // ignored although Read still applies it.
  static const char* const kKeys[] = {"server_host",     "server_port",     "clock_url", "store_url", "ad_unit",
                                      "ad_load_seconds", "ad_show_seconds", "data_dir",  "font",      "sound",
                                      "window_width",    "window_height",   "vsync",     "fps"};
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) problems.push_back("unknown setting \"" + it.key() + "\" ignored");
  }
  Read(obj, "server_host", s.serverHost, problems);
  Read(obj, "server_port", s.serverPort, problems);
  Read(obj, "clock_url", s.clockUrl, problems);
  Read(obj, "store_url", s.storeUrl, problems);
  Read(obj, "ad_unit", s.adUnit, problems);
  Read(obj, "ad_load_seconds", s.adLoadSeconds, problems);
  Read(obj, "ad_show_seconds", s.adShowSeconds, problems);
  Read(obj, "data_dir", s.dataDir, problems);
  Read(obj, "font", s.font, problems);
  Read(obj, "sound", s.sound, problems);
  Read(obj, "window_width", s.windowWidth, problems);
  Read(obj, "window_height", s.windowHeight, problems);
  Read(obj, "vsync", s.vsync, problems);
  Read(obj, "fps", s.fps, problems);
  // The range checks look at the merged value and fall back to the default, not to the earlier
  // layer: 70000 over an earlier 8080 passes Read as an int and ends as 666.
  if (s.serverPort < 1 || s.serverPort > 65535) {
    problems.push_back("setting \"server_port\" out of range, using 666");
    s.serverPort = 666;
  }
  // The two times are reset as a pair: 700 and 10 become 1 and 5.
  if (s.adLoadSeconds < 0 || s.adLoadSeconds > 600 || s.adShowSeconds < 0 || s.adShowSeconds > 600) {
    problems.emplace_back("ad stand-in seconds out of range, using 1 and 5");
    s.adLoadSeconds = 1;
    s.adShowSeconds = 5;
  }
  if (s.fps < 1 || s.fps > 1000) {
    problems.push_back("setting \"fps\" out of range, using 60");
    s.fps = 60;
  }
  if (s.windowWidth < 100 || s.windowHeight < 100) {
    problems.emplace_back("window size too small, using 720x1280");
    s.windowWidth = 720;
    s.windowHeight = 1280;
  }
  return true;
}

void ApplySettingsFile(const std::string& path, Settings& settings, std::vector<std::string>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The copy keeps `settings` untouched on failure, and the separate list lets each problem be
  // prefixed with the file's path.
  Settings copy = settings;
  std::vector<std::string> own;
  if (!ApplySettingsJson(buffer.str(), copy, own)) {
    problems.push_back(path + ": not a JSON object, ignored");
    return;
  }
  for (std::string& p : own) problems.push_back(path + ": " + p);
  settings = copy;
}

std::string ResolveDataDir(const Settings& settings) {
  if (!settings.dataDir.empty()) {
    std::string dir = settings.dataDir;
    // "saves" becomes "saves/", while "saves/" stays as it is.
    if (dir.back() != '/') dir += '/';
    return dir;
  }
  return engine::Resources::DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace idle_archer

/*
 * Turns JSON settings into ServerSettings fields through a table from key to reader function. A
 * reader checks the value before it writes, so a rejected one leaves its field as it was. The file
 * variant loads the text, passes it to the JSON variant and puts the path in front of the problems
 * found. The data directory is worked out separately, from environment values handed in by the
 * caller.
 */
#include "apps/idle_server/server_settings.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace idle_server {
namespace {

using nlohmann::json;

// Reads one key's value into the settings; false when it does not fit.
using Reader = std::function<bool(const json&, ServerSettings&)>;

// The pointer to member lets one function serve all four port settings.
Reader Port(int ServerSettings::*member) {
  return [member](const json& v, ServerSettings& s) {
    // The range is tested as long long before narrowing to int; otherwise 4294967962 could wrap
    // round to 666. 0 and 65536 are refused, 1 and 65535 pass.
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 65535) return false;
    s.*member = v.get<int>();
    return true;
  };
}
Reader Text(std::string ServerSettings::*member) {
  return [member](const json& v, ServerSettings& s) {
    if (!v.is_string()) return false;
    s.*member = v.get<std::string>();
    return true;
  };
}
template <class N>
Reader Count(N ServerSettings::*member) {
  return [member](const json& v, ServerSettings& s) {
    // Refuses -1 and 3.0, but lets 0 through, which stands for the default cost.
    if (!v.is_number_unsigned()) return false;
    s.*member = v.get<N>();
    return true;
  };
}

// The table is built once, on the first call, and shared afterwards.
const std::map<std::string, Reader>& Readers() {
  static const std::map<std::string, Reader> readers = {
      {"port", Port(&ServerSettings::port)},
      {"tcp_port", Port(&ServerSettings::tcpPort)},
      {"clock_port", Port(&ServerSettings::clockPort)},
      {"sub_server_start_port", Port(&ServerSettings::subServerStartPort)},
      {"bind_address", Text(&ServerSettings::bindAddress)},
      {"data_dir", Text(&ServerSettings::dataDir)},
      {"assets", Text(&ServerSettings::assets)},
      {"store",
       [](const json& v, ServerSettings& s) {
         if (!v.is_string() || (v != "file" && v != "postgres")) return false;
         s.store = v.get<std::string>();
         return true;
       }},
      {"db", Text(&ServerSettings::db)},
      {"main",
       [](const json& v, ServerSettings& s) {
         if (!v.is_boolean()) return false;
         s.main = v.get<bool>();
         return true;
       }},
      {"password_ops_limit", Count(&ServerSettings::passwordOpsLimit)},
      {"password_mem_limit", Count(&ServerSettings::passwordMemLimit)},
  };
  return readers;
}

}  // namespace

bool ApplyServerSettingsJson(std::string_view text, ServerSettings& settings, std::vector<std::string>& problems) {
  // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
  const json obj = json::parse(text, nullptr, false);
  if (obj.is_discarded() || !obj.is_object()) {
    problems.emplace_back("settings are not a JSON object");
    return false;
  }
  // A bad key does not stop the others: {"port": 0, "main": true} reports the port and still sets
  // main, and the result is true.
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const auto reader = Readers().find(it.key());
    if (reader == Readers().end()) problems.push_back("unknown setting \"" + it.key() + "\" ignored");
    else if (!reader->second(it.value(), settings))
      problems.push_back("setting \"" + it.key() + "\" ignored: " + it.value().dump());
  }
  return true;
}

bool ApplyServerSettingsFile(const std::string& path, ServerSettings& settings, std::vector<std::string>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back(path + ": cannot be read");
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Collected apart from problems, so that entries the caller already had do not get this path.
  std::vector<std::string> own;
  const bool ok = ApplyServerSettingsJson(buffer.str(), settings, own);
  for (const std::string& p : own) problems.push_back(path + ": " + p);
  return ok;
}

std::string ResolveServerDataDir(const ServerSettings& settings, const char* xdgDataHome, const char* home) {
  std::string dir;
  // An empty environment variable counts as unset. With just home "/home/u" the result is
  // "/home/u/.local/share/idle_server/".
  if (!settings.dataDir.empty()) dir = settings.dataDir;
  else if (xdgDataHome && *xdgDataHome) dir = std::string(xdgDataHome) + "/idle_server";
  else if (home && *home) dir = std::string(home) + "/.local/share/idle_server";
  else dir = "idle_server";
  // No branch above leaves dir empty, so back() is valid.
  if (dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace idle_server

#pragma once
// The game server's settings: defaults here, overridden by a settings file (JSON), then by
// command-line options. Only the program reads them; the parts below get plain values.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace idle_server {

struct ServerSettings {
  int port = 666;        // UDP, as the game expects
  int tcpPort = 666;     // TCP
  int clockPort = 8666;  // HTTP clock endpoint
  std::string bindAddress = "0.0.0.0";
  std::string dataDir;  // empty: the per-user default
  std::string assets;   // empty: the project's assets/ (the save reader's catalogues)
  bool main = false;    // spread clients over sub-servers
  int subServerStartPort = 667;
  std::string store = "file";  // "file" or "postgres"
  std::string db;              // PostgreSQL connection URL (store "postgres")
  // Argon2id cost of new password hashes; 0: libsodium's "interactive" cost.
  unsigned long long passwordOpsLimit = 0;
  std::size_t passwordMemLimit = 0;
};

// Applies the keys of a JSON object onto `settings`. Keys of the wrong type or out of range
// are skipped and reported in `problems`, unknown keys too. False (settings unchanged) when
// the text is not a JSON object.
bool ApplyServerSettingsJson(std::string_view json, ServerSettings& settings, std::vector<std::string>& problems);
// Reads a settings file. False, with the reason in `problems`, when it cannot be read or is
// not a JSON object (settings then unchanged).
bool ApplyServerSettingsFile(const std::string& path, ServerSettings& settings, std::vector<std::string>& problems);

// The data directory with a trailing '/': the setting when set, else
// $XDG_DATA_HOME/idle_server/ or ~/.local/share/idle_server/ (./idle_server/ without either).
[[nodiscard]] std::string ResolveServerDataDir(const ServerSettings& settings, const char* xdgDataHome,
                                               const char* home);

}  // namespace idle_server

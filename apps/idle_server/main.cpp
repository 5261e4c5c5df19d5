// The game's own server: accounts and cloud save over the framework's protocol, and an HTTP
// clock for games without internet.
//   idle_server [--port P] [--tcp-port Q] [--clock-port H] [--data-dir D] [--main]
//               [--settings FILE] [--store file|postgres --db URL]
// Runs until SIGINT or SIGTERM.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pthread.h>

#include "apps/idle_server/server_app.h"
#include "apps/idle_server/server_settings.h"
#include "net/share/ndebug.h"

namespace {

// Network log lines (already time-stamped) go to standard error.
void LogToStandardError() {
  const auto write = [](const std::string& line) { std::cerr << line << '\n' << std::flush; };
  (void)net::NDebug::LogHandle().Subscribe(write);
  (void)net::NDebug::LogWarningHandle().Subscribe(write);
  (void)net::NDebug::LogErrorHandle().Subscribe(write);
}

}  // namespace

int main(int argc, char** argv) {
  // SIGINT and SIGTERM are taken by sigwait below: blocked before any thread starts, so every
  // thread inherits the mask and none is ended by them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  CLI::App cli{"idle_server: the Idle Archer game server (accounts, cloud save, clock)"};
  std::optional<int> port, tcpPort, clockPort, startPort;
  std::optional<std::string> dataDir, settingsFile, store, db, assets, bind;
  std::optional<std::string> readyFile;
  bool mainServer = false;
  cli.add_option("--port", port, "UDP port of the game protocol (default 666; 0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--tcp-port", tcpPort, "TCP port of the game protocol (default 666; 0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--clock-port", clockPort, "HTTP port of the clock endpoint (default 8666; 0: any free port)")
      ->check(CLI::Range(0, 65535));
  cli.add_option("--data-dir", dataDir, "Folder of the accounts (default ~/.local/share/idle_server)");
  cli.add_option("--settings", settingsFile, "Settings file (default: idle_server.json in the data folder)");
  cli.add_option("--store", store, "Account store: file (default) or postgres")
      ->check(CLI::IsMember({"file", "postgres"}));
  cli.add_option("--db", db, "PostgreSQL connection URL for --store postgres");
  cli.add_option("--assets", assets, "The game's content folder (for checking uploaded saves)");
  cli.add_option("--bind", bind, "Address to listen on (default 0.0.0.0)");
  cli.add_flag("--main", mainServer, "Spread clients over sub-servers started on free ports");
  cli.add_option("--sub-server-port", startPort, "First port tried for sub-servers (default 667)")
      ->check(CLI::Range(1, 65535));
  cli.add_option("--ready-file", readyFile, "Write the bound ports here (udp=, tcp=, clock= lines) once serving");
  CLI11_PARSE(cli, argc, argv);

  // Settings: defaults, then the settings file, then the options given.
  idle_server::ServerSettings settings;
  if (dataDir) settings.dataDir = *dataDir;
  std::vector<std::string> problems;
  if (settingsFile) {
    if (!idle_server::ApplyServerSettingsFile(*settingsFile, settings, problems)) {
      std::fprintf(stderr, "idle_server: %s\n", problems.back().c_str());
      return 2;
    }
  } else {
    const std::string dir =
        idle_server::ResolveServerDataDir(settings, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (std::filesystem::exists(dir + "idle_server.json"))
      idle_server::ApplyServerSettingsFile(dir + "idle_server.json", settings, problems);
  }
  if (dataDir) settings.dataDir = *dataDir;
  if (port) settings.port = *port;
  if (tcpPort) settings.tcpPort = *tcpPort;
  if (clockPort) settings.clockPort = *clockPort;
  if (startPort) settings.subServerStartPort = *startPort;
  if (store) settings.store = *store;
  if (db) settings.db = *db;
  if (assets) settings.assets = *assets;
  if (bind) settings.bindAddress = *bind;
  if (mainServer) settings.main = true;

  LogToStandardError();
  for (const std::string& p : problems) net::NDebug::LogWarning("settings: " + p);

  idle_server::ServerApp app(settings);
  std::string error;
  if (!app.Start(error)) {
    net::NDebug::Flush();
    std::fprintf(stderr, "idle_server: %s\n", error.c_str());
    return 1;
  }
  if (readyFile && !idle_server::WriteReadyFile(*readyFile, app)) {
    std::fprintf(stderr, "idle_server: cannot write %s\n", readyFile->c_str());
    app.Stop();
    return 1;
  }
  int signal = 0;
  sigwait(&stopSignals, &signal);
  net::NDebug::Log(signal == SIGINT ? "收到 SIGINT，正在关闭" : "收到 SIGTERM，正在关闭");
  app.Stop();
  net::NDebug::Log("服务器已关闭");
  net::NDebug::Flush();
  return 0;
}

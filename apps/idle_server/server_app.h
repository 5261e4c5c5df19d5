#pragma once
// The game server as one running thing: its store, accounts, clock endpoint and transports,
// started from the settings and stopped in reverse order. Used by main and by tests that want a
// whole server in one process. Start and Stop from one thread.

#include <memory>
#include <string>

#include "apps/idle_server/server_settings.h"

namespace idle_server {

class ServerApp {
 public:
  explicit ServerApp(ServerSettings settings);
  ~ServerApp();
  ServerApp(const ServerApp&) = delete;
  ServerApp& operator=(const ServerApp&) = delete;

  // Opens the store and binds every port. False, with one line in `error` that names what
  // failed, why and the option that changes it; nothing is left running then.
  bool Start(std::string& error);
  // Stops serving; every record is on disk when it returns.
  void Stop();

  // Ports actually bound (useful when a setting asked for 0).
  [[nodiscard]] int ClockPort() const;
  [[nodiscard]] int UdpPort() const;
  [[nodiscard]] int TcpPort() const;

 private:
  struct Parts;
  ServerSettings settings_;
  std::unique_ptr<Parts> parts_;
};

// Writes "udp=P", "tcp=Q" and "clock=H" lines with the ports `app` is serving on to `path`
// (replaced as a whole, so a reader never sees half of it). False when it cannot be written.
bool WriteReadyFile(const std::string& path, const ServerApp& app);

}  // namespace idle_server

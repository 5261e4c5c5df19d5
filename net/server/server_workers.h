#pragma once
// ServerWorkers: the named background threads of one running server. Each worker gets a stop
// token; Sleep waits on it, so StopAll ends every worker promptly instead of after its sleep.
// Start and StopAll are called by the thread that starts and closes the server.

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace net::server {

class ServerWorkers {
 public:
  ServerWorkers() = default;
  ~ServerWorkers() { StopAll(); }
  ServerWorkers(const ServerWorkers&) = delete;
  ServerWorkers& operator=(const ServerWorkers&) = delete;

  // Starts a thread named `name` (the name is cut to the 15 characters the system keeps).
  void Start(const std::string& name, std::function<void(std::stop_token)> body);
  // Asks every worker to stop and joins them; the map is empty afterwards.
  void StopAll();
  // The names of the running workers, in start order.
  [[nodiscard]] std::vector<std::string> Names() const;

  // Waits `duration` or until a stop is asked; false when stopping.
  static bool Sleep(const std::stop_token& stop, std::chrono::milliseconds duration);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> order_;
  std::map<std::string, std::jthread> threads_;
};

}  // namespace net::server

#pragma once
// ClockEndpoint: the server's HTTP clock, so a game without internet can take its trusted time
// from its own server. Every response, whatever the path, carries a "Date" header in the HTTP
// date format. Serves on its own thread from Start until Stop (or destruction).

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace idle_server {

class ClockEndpoint {
 public:
  ClockEndpoint();
  ~ClockEndpoint();
  ClockEndpoint(const ClockEndpoint&) = delete;
  ClockEndpoint& operator=(const ClockEndpoint&) = delete;

  // Binds `host`:`port` (0: any free port) and starts serving. False, with the reason in
  // `error`, when the port cannot be bound.
  bool Start(const std::string& host, int port, std::string& error);
  // The bound port; 0 before Start.
  [[nodiscard]] int Port() const { return port_; }
  void Stop();

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> listening_;  // set when the serving loop has ended
  int port_ = 0;
};

}  // namespace idle_server

#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, run on its own thread for one test.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace platform::testing {

class LocalServer {
 public:
  // One worker: requests are served one after another (the library's own pool is not
  // instrumented for ThreadSanitizer and reports its internals when two run at once).
  LocalServer() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(1); };
  }
  ~LocalServer() { Stop(); }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  httplib::Server& server() { return server_; }

  // Binds, starts the listening thread and waits (bounded) until it accepts.
  bool Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_.is_running();
  }
  void Stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace platform::testing

#include "apps/idle_server/clock_endpoint.h"

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "game/data/http_date.h"

namespace idle_server {

ClockEndpoint::ClockEndpoint() : server_(std::make_unique<httplib::Server>()) {
  // httplib's default also sets SO_REUSEPORT, which lets a second server share a port in use.
  server_->set_socket_options([](socket_t sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  // httplib sends no Date header of its own.
  server_->set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    res.set_header("Date", game::FormatHttpDate(now.count()));
    res.set_header("Cache-Control", "no-store");
  });
  server_->Get(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });
}

ClockEndpoint::~ClockEndpoint() { Stop(); }

bool ClockEndpoint::Start(const std::string& host, int port, std::string& error) {
  errno = 0;
  const int bound =
      port == 0 ? server_->bind_to_any_port(host.c_str()) : (server_->bind_to_port(host.c_str(), port) ? port : -1);
  if (bound <= 0) {
    error = errno != 0 ? std::strerror(errno) : "the address cannot be used";
    return false;
  }
  port_ = bound;
  listening_ = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, done = listening_] {
    server_->listen_after_bind();
    done->store(true);
  });
  // stop() only reaches a server that is running: wait until it is (or gave up).
  while (!server_->is_running() && !listening_->load()) std::this_thread::yield();
  return true;
}

void ClockEndpoint::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace idle_server

/*
 * Searches for a server by UDP broadcast and reports the address and port of whoever answers
 * first. The socket, the resend timer and the timeout share one Search, kept alive by the handlers
 * that capture it. An answer, a receive error or the timeout ends the search through finish, on
 * the io context, while setup failures report on the caller's thread before the call returns.
 */
#include <memory>

#include "net/client/detail/asio_socket.h"
#include "net/client/detail/io_runner.h"
#include "net/client/net_client_base.h"

namespace net {

void NetClientBase::Broadcast(std::function<void(bool, const std::string&)> result) {
  Broadcast(Port(), std::move(result));
}

// A one-byte datagram (5) to BroadcastAddress():port every second; the first datagram that
// arrives names the server. Gives up after ConnectTimeout.
void NetClientBase::Broadcast(std::int32_t port, std::function<void(bool, const std::string&)> result) {
  Io().Start();
  auto& io = Io().Context();
  asio::ip::address_v4 address;
  auto report = std::make_shared<std::function<void(bool, const std::string&)>>(std::move(result));
  auto finishFalse = [report] {
    if (*report) (*report)(false, "");
  };
  // The range check guards the later cast to uint16_t, where 65536 would wrap to 0.
  if (port < 1 || port > 65535 || detail::ResolveIpv4(io, BroadcastAddress(), address)) return finishFalse();
  auto socket = std::make_shared<asio::ip::udp::socket>(io);
  asio::error_code ec;
  socket->open(asio::ip::udp::v4(), ec);
  if (!ec) socket->set_option(asio::socket_base::broadcast(true), ec);
  if (ec) return finishFalse();

  struct Search {
    std::atomic<bool> done{false};
    asio::steady_timer sender;
    asio::steady_timer timeout;
    asio::ip::udp::endpoint from;
    Bytes buffer = Bytes(1024);
    explicit Search(asio::io_context& c) : sender(c), timeout(c) {}
  };
  auto search = std::make_shared<Search>(io);
  const asio::ip::udp::endpoint target(address, static_cast<std::uint16_t>(port));
  auto finish = [search, socket, report](bool found, const std::string& text) {
    // Closing the socket and cancelling the timers can still leave other handlers to run, so the
    // exchange lets only the first outcome report.
    if (search->done.exchange(true)) return;
    search->sender.cancel();
    search->timeout.cancel();
    asio::error_code ignored;
    socket->close(ignored);
    if (*report) (*report)(found, text);
  };
  // The function refers to itself weakly, because a strong capture would be a cycle that is never
  // freed. The pending receive handler holds the strong reference until the search ends.
  auto ping = std::make_shared<std::function<void()>>();
  *ping = [search, socket, target, weak = std::weak_ptr(ping)] {
    // A resend timer that expired just before the cancel still gets here, so this check keeps it
    // off the closed socket.
    if (search->done.load()) return;
    const std::uint8_t probe = 5;
    asio::error_code ignored;
    socket->send_to(asio::buffer(&probe, 1), target, 0, ignored);
    search->sender.expires_after(std::chrono::milliseconds(1000));
    search->sender.async_wait([weak](const asio::error_code& e) {
      if (e) return;
      if (auto next = weak.lock()) (*next)();
    });
  };
  asio::post(io, [socket, search, finish, ping, timeoutMs = ConnectTimeout()] {
    socket->async_receive_from(
        asio::buffer(search->buffer), search->from, [search, finish, ping](const asio::error_code& e, std::size_t) {
          (void)ping;
          if (e) return finish(false, "");
          finish(true, search->from.address().to_string() + ":" + std::to_string(search->from.port()));
        });
    search->timeout.expires_after(std::chrono::milliseconds(timeoutMs));
    search->timeout.async_wait([finish](const asio::error_code& e) {
      if (!e) finish(false, "");
    });
    (*ping)();
  });
}

}  // namespace net

#pragma once
// Internal: ClientSocket over an Asio UDP or TCP socket. One lock serialises send, arming a
// receive and close; the completion itself runs unlocked on the event-loop thread.

#include <asio.hpp>

#include <sys/socket.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

#include "net/client/client_socket.h"

namespace net::detail {

template <class Protocol>
class AsioSocket final : public ClientSocket, public std::enable_shared_from_this<AsioSocket<Protocol>> {
 public:
  using Socket = typename Protocol::socket;

  explicit AsioSocket(asio::io_context& io) : socket_(io) {}

  std::error_code Send(std::span<const std::uint8_t> bytes) override {
    std::lock_guard lock(mutex_);
    asio::error_code ec;
    if (!socket_.is_open()) return asio::error::bad_descriptor;
    if constexpr (std::is_same_v<Protocol, asio::ip::udp>) {
      socket_.send(asio::buffer(bytes.data(), bytes.size()), 0, ec);
    } else {
      asio::write(socket_, asio::buffer(bytes.data(), bytes.size()), ec);
    }
    return ec;
  }

  bool Receive(std::shared_ptr<std::vector<std::uint8_t>> buffer, ReceiveDone done) override {
    std::lock_guard lock(mutex_);
    if (!socket_.is_open() || receiving_.exchange(true)) return false;
    auto* data = buffer->data();
    const auto size = buffer->size();
    socket_.async_receive(asio::buffer(data, size),
                          [self = this->shared_from_this(), buffer = std::move(buffer), done = std::move(done)](
                              const asio::error_code& ec, std::size_t n) {
                            self->receiving_.store(false);
                            done(ec, n);
                          });
    return true;
  }

  void Close() override {
    std::lock_guard lock(mutex_);
    if (!socket_.is_open()) return;
    asio::error_code ignored;
    if constexpr (std::is_same_v<Protocol, asio::ip::tcp>)
      socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    native_.store(-1);
    socket_.close(ignored);
  }

  void Interrupt() override {
    if constexpr (std::is_same_v<Protocol, asio::ip::tcp>) {
      // The descriptor, not the socket object: the sender holds the lock while it blocks.
      const int fd = native_.load();
      if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
  }

  [[nodiscard]] bool IsOpen() const override {
    std::lock_guard lock(mutex_);
    return socket_.is_open();
  }

  // Runs `use` on the socket under the lock (open, options, connect).
  template <class Use>
  auto WithSocket(Use&& use) {
    std::lock_guard lock(mutex_);
    struct Remember {
      AsioSocket& self;
      ~Remember() { self.native_.store(self.socket_.is_open() ? self.socket_.native_handle() : -1); }
    } remember{*this};
    return use(socket_);
  }

 private:
  mutable std::mutex mutex_;
  Socket socket_;
  std::atomic<bool> receiving_{false};
  std::atomic<int> native_{-1};  // the descriptor while open, for Interrupt
};

using UdpSocket = AsioSocket<asio::ip::udp>;
using TcpSocket = AsioSocket<asio::ip::tcp>;

// The first IPv4 address of `host` (a dotted address or a name). Empty error on success.
asio::error_code ResolveIpv4(asio::io_context& io, const std::string& host, asio::ip::address_v4& out);

}  // namespace net::detail

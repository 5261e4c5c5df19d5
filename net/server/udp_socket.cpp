#include "net/server/udp_socket.h"

#include <array>
#include <atomic>
#include <shared_mutex>
#include <stdexcept>
#include <vector>

#include <asio.hpp>

namespace net::server {

struct UdpSocket::Impl {
  asio::io_context io;
  asio::ip::udp::socket socket{io};
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kReceiveBufferSize);
  asio::ip::udp::endpoint sender;
  Received received;
  std::atomic<bool> open{false};
  // Sends share the socket; Close takes it exclusively so no send sees a closed descriptor.
  std::shared_mutex sendLock;

  void PostReceive() {
    socket.async_receive_from(asio::buffer(buffer), sender,
                              [this](const asio::error_code& ec, std::size_t n) { OnReceive(ec, n); });
  }

  void OnReceive(const asio::error_code& ec, std::size_t n) {
    if (ec == asio::error::operation_aborted || !open.load()) return;
    const EndPoint from{sender.address().to_string(), sender.port()};
    received(std::span<const std::uint8_t>(buffer.data(), ec ? 0 : n), from, ec ? ec.message() : std::string());
    if (open.load()) PostReceive();
  }
};

UdpSocket::UdpSocket() : impl_(std::make_unique<Impl>()) {}

UdpSocket::~UdpSocket() { Close(); }

void UdpSocket::Bind(std::int32_t port) {
  asio::error_code ec;
  impl_->socket.open(asio::ip::udp::v4(), ec);
  if (!ec) impl_->socket.bind(asio::ip::udp::endpoint(asio::ip::udp::v4(), static_cast<std::uint16_t>(port)), ec);
  if (!ec) {
    // A burst of first frames from many clients must not overflow the system's small default
    // receive buffer; the system may grant less than asked, which is fine.
    asio::error_code ignored;
    impl_->socket.set_option(asio::socket_base::receive_buffer_size(kSystemReceiveBuffer), ignored);
  }
  if (ec) {
    asio::error_code ignored;
    impl_->socket.close(ignored);
    throw std::runtime_error("UDP port " + std::to_string(port) + ": " + ec.message());
  }
  impl_->open = true;
}

void UdpSocket::StartReceive(Received received) {
  impl_->received = std::move(received);
  // The first receive is posted here, so the socket's state is set before any sender runs.
  impl_->PostReceive();
}

void UdpSocket::Run() { impl_->io.run(); }

void UdpSocket::Stop() {
  impl_->open = false;
  impl_->io.stop();
}

bool UdpSocket::SendTo(const EndPoint& to, std::span<const std::uint8_t> bytes) {
  std::shared_lock lock(impl_->sendLock);
  if (!impl_->open.load()) return false;
  asio::error_code ec;
  const asio::ip::address address = asio::ip::make_address(to.address, ec);
  if (ec) return false;
  impl_->socket.send_to(asio::buffer(bytes.data(), bytes.size()), asio::ip::udp::endpoint(address, to.port), 0, ec);
  return !ec;
}

std::int32_t UdpSocket::LocalPort() const {
  asio::error_code ec;
  if (!impl_->open.load()) return 0;
  const auto ep = impl_->socket.local_endpoint(ec);
  return ec ? 0 : ep.port();
}

void UdpSocket::Close() {
  Stop();
  std::unique_lock lock(impl_->sendLock);
  asio::error_code ignored;
  impl_->socket.close(ignored);
}

}  // namespace net::server

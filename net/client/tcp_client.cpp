/*
 * Opens a stream connection asynchronously and turns the received bytes into frames. ConnectResult
 * installs a socket, and its completion handler starts the workers through StartupThread; bytes
 * read go through ResolveBuffer, which hands whole frames to RevdBufferHandle. The resolver and
 * its limits are shared under resolverMutex_, while a new socket or Close only raises
 * resetResolver_, which the next read acts on.
 */
#include "net/client/tcp_client.h"

#include <future>
#include <system_error>

#include "net/client/detail/asio_socket.h"
#include "net/client/detail/io_runner.h"

namespace net {

ConnectTask TcpClient::ConnectResult(const std::string& host, std::int32_t port, ConnectCallback result) {
  Io().Start();
  auto& io = Io().Context();
  auto promise = std::make_shared<std::promise<bool>>();
  ConnectTask task = promise->get_future().share();
  asio::ip::address_v4 address;
  if (port < 1 || port > 65535 || detail::ResolveIpv4(io, host, address)) {
    if (result) result(false);
    promise->set_value(false);
    return task;
  }
  auto socket = std::make_shared<detail::TcpSocket>(io);
  SetSocket(socket);
  // Bytes held from the previous connection must not be joined to the new stream, so the next
  // ResolveBuffer call resets the resolver first.
  resetResolver_.store(true);
  socket->WithSocket([&](asio::ip::tcp::socket& s) {
    s.async_connect({address, static_cast<std::uint16_t>(port)}, [this, socket, promise, result = std::move(result)](
                                                                     const asio::error_code& ec) {
      // On both outcomes the callback runs before the promise is set, so code waiting on the task
      // finds it finished.
      if (ec || !OpenClient()) {
        DropSocket(socket);
        if (result) result(false);
        promise->set_value(false);
        return;
      }
      asio::error_code ignored;
      socket->WithSocket([&](asio::ip::tcp::socket& s2) { s2.set_option(asio::ip::tcp::no_delay(true), ignored); });
      SetConnected(true);
      StartupThread();
      if (result) result(true);
      promise->set_value(true);
    });
  });
  return task;
}

void TcpClient::Close() {
  CloseCommon(true, false);
  resetResolver_.store(true);
}

void TcpClient::ResolveBuffer(std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count) {
  std::lock_guard lock(resolverMutex_);
  if (resetResolver_.exchange(false)) resolver_.Reset();
  resolver_.ResolveBuffer(
      buffer, index, count,
      [this](std::uint8_t cmd, std::span<const std::uint8_t> b, std::int32_t i, std::int32_t n) {
        RevdBufferHandle(cmd, b, i, n);
      },
      [this](const std::string& line) { LogHandle(line); });
}

// A limit of 0 turns off the size check in SendOneFrame.
void TcpClient::SendHandle(std::vector<std::uint8_t>& stream) { SendOneFrame(stream, 0); }

std::int32_t TcpClient::StackBufferSize() const {
  std::lock_guard lock(resolverMutex_);
  return resolver_.StackBufferSize();
}
void TcpClient::SetStackBufferSize(std::int32_t size) {
  std::lock_guard lock(resolverMutex_);
  resolver_.SetStackBufferSize(size);
}
std::int32_t TcpClient::StackNumberMax() const {
  std::lock_guard lock(resolverMutex_);
  return resolver_.StackNumberMax();
}
void TcpClient::SetStackNumberMax(std::int32_t max) {
  std::lock_guard lock(resolverMutex_);
  resolver_.SetStackNumberMax(max);
}
std::int32_t TcpClient::stack() const {
  std::lock_guard lock(resolverMutex_);
  // With a reset pending the resolver's own figure is out of date, so 0 is reported.
  return resetResolver_.load() ? 0 : resolver_.stack();
}

}  // namespace net

/*
 * Accepts TCP connections and delivers their bytes through callbacks on the threads that call Run.
 * A successful accept hands over the connection, posts its first receive and then the next accept;
 * a receive that brings bytes reports them and posts the next one. The completion handlers hold
 * shared pointers to the listener's state and the connection, which keeps both alive while an
 * operation is pending. The calls go Listen, StartAccept, Run, Stop, then Shutdown once no thread
 * is left in Run.
 */
#include "net/server/tcp_listener.h"

#include <stdexcept>

#include <asio.hpp>

namespace net::server {

struct TcpConnection::Impl {
  // Keeps the io context alive as long as the connection's socket exists.
  std::shared_ptr<asio::io_context> io;
  asio::ip::tcp::socket socket;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(TcpListener::kReceiveBufferSize);
  // Serializes writes, the start of each receive and Close.
  std::mutex lock;

  explicit Impl(std::shared_ptr<asio::io_context> context) : io(std::move(context)), socket(*io) {}
};

// The endpoint is read once and kept, because a closed socket can no longer tell it. If the query
// fails, remote_ keeps its default.
TcpConnection::TcpConnection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  asio::error_code ec;
  const auto ep = impl_->socket.remote_endpoint(ec);
  if (!ec) remote_ = EndPoint{ep.address().to_string(), ep.port()};
}

TcpConnection::~TcpConnection() {
  asio::error_code ignored;
  impl_->socket.close(ignored);
}

bool TcpConnection::Write(std::span<const std::uint8_t> bytes) {
  std::lock_guard lock(impl_->lock);
  if (!open_.load()) return false;
  asio::error_code ec;
  asio::write(impl_->socket, asio::buffer(bytes.data(), bytes.size()), ec);
  return !ec;
}

void TcpConnection::Close() {
  std::lock_guard lock(impl_->lock);
  // The exchange lets one caller alone do the closing; later calls return here.
  if (!open_.exchange(false)) return;
  asio::error_code ignored;
  impl_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  impl_->socket.close(ignored);
}

struct TcpListener::Impl : std::enable_shared_from_this<TcpListener::Impl> {
  std::shared_ptr<asio::io_context> io = std::make_shared<asio::io_context>();
  asio::ip::tcp::acceptor acceptor{*io};
  Accepted accepted;
  Received received;
  Failed failed;
  std::atomic<bool> running{false};
  std::mutex connectionsLock;
  std::vector<std::weak_ptr<TcpConnection>> connections;

  void PostAccept() {
    auto pending = std::make_unique<TcpConnection::Impl>(io);
    auto& socket = pending->socket;
    acceptor.async_accept(socket,
                          [self = shared_from_this(), p = std::shared_ptr<TcpConnection::Impl>(std::move(pending))](
                              const asio::error_code& ec) mutable { self->OnAccept(ec, std::move(p)); });
  }

  void OnAccept(const asio::error_code& ec, std::shared_ptr<TcpConnection::Impl> pending) {
    if (!running.load() || ec == asio::error::operation_aborted) return;
    if (ec) {
      if (failed) failed(ec.message());
    } else {
      // The connection owns its part outright from here on.
      auto impl = std::make_unique<TcpConnection::Impl>(pending->io);
      impl->socket = std::move(pending->socket);
      auto connection = std::make_shared<TcpConnection>(std::move(impl));
      {
        std::lock_guard lock(connectionsLock);
        // Only weak references are kept, so the list does not prolong a connection's life. Expired
        // ones are swept at each successful accept, which keeps the list from growing without end.
        std::erase_if(connections, [](const std::weak_ptr<TcpConnection>& w) { return w.expired(); });
        connections.push_back(connection);
      }
      accepted(connection);
      PostReceive(connection);
    }
    if (running.load()) PostAccept();
  }

  void PostReceive(const ConnectionPtr& connection) {
    auto& c = *connection->impl_;
    // Holding the lock over both the check and the start of the read keeps Close from closing the
    // socket between them.
    std::lock_guard lock(c.lock);
    if (!connection->open_.load()) return;
    c.socket.async_read_some(asio::buffer(c.buffer),
                             [self = shared_from_this(), connection](const asio::error_code& ec, std::size_t n) {
                               self->OnReceive(connection, ec, n);
                             });
  }

  void OnReceive(const ConnectionPtr& connection, const asio::error_code& ec, std::size_t n) {
    if (!running.load()) return;
    if (ec || n == 0) {
      // A read aborted by our own Close finds open_ false with operation_aborted and goes
      // unreported. A close by the peer or a read error reaches the callback as an empty span.
      if (connection->open_.load() || ec != asio::error::operation_aborted)
        received(connection, std::span<const std::uint8_t>());
      connection->Close();
      return;
    }
    // The span points into the connection's reused buffer, which the next receive overwrites, so
    // the callback must copy what it wants to keep.
    received(connection, std::span<const std::uint8_t>(connection->impl_->buffer.data(), n));
    PostReceive(connection);
  }
};

TcpListener::TcpListener() : impl_(std::make_shared<Impl>()) {}

TcpListener::~TcpListener() {
  Stop();
  Shutdown();
}

void TcpListener::Listen(std::int32_t port, std::int32_t backlog) {
  asio::error_code ec;
  auto& acceptor = impl_->acceptor;
  const asio::ip::tcp::endpoint ep(asio::ip::tcp::v4(), static_cast<std::uint16_t>(port));
  acceptor.open(ep.protocol(), ec);
  if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor.bind(ep, ec);
  // A backlog of 0 or less becomes 1.
  if (!ec) acceptor.listen(std::max(1, backlog), ec);
  if (ec) {
    asio::error_code ignored;
    acceptor.close(ignored);
    throw std::runtime_error("TCP port " + std::to_string(port) + ": " + ec.message());
  }
}

std::int32_t TcpListener::LocalPort() const {
  asio::error_code ec;
  const auto ep = impl_->acceptor.local_endpoint(ec);
  return ec ? 0 : ep.port();
}

void TcpListener::StartAccept(Accepted accepted, Received received, Failed failed) {
  impl_->accepted = std::move(accepted);
  impl_->received = std::move(received);
  impl_->failed = std::move(failed);
  impl_->running = true;
  impl_->PostAccept();
}

void TcpListener::Run() {
  // The guard stops run from returning while no operation is pending, such as before StartAccept.
  auto guard = asio::make_work_guard(*impl_->io);
  impl_->io->run();
}

void TcpListener::Stop() {
  impl_->running = false;
  impl_->io->stop();
}

void TcpListener::Shutdown() {
  asio::error_code ignored;
  impl_->acceptor.close(ignored);
  std::vector<std::weak_ptr<TcpConnection>> connections;
  {
    std::lock_guard lock(impl_->connectionsLock);
    connections.swap(impl_->connections);
  }
  for (const auto& weak : connections)
    if (const auto c = weak.lock()) c->Close();
  // The cancelled completions run here and drop what they hold.
  impl_->io->restart();
  // poll would return at once on a stopped context, hence the restart. After Stop, running is
  // false, so the handlers return without invoking callbacks or posting more work.
  impl_->io->poll();
  impl_->accepted = nullptr;
  impl_->received = nullptr;
  impl_->failed = nullptr;
}

}  // namespace net::server

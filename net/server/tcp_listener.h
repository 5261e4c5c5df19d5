#pragma once
// TcpListener and TcpConnection: the TCP server's sockets. The listener accepts one
// connection at a time; each connection has one receive outstanding into its own 65507-byte
// buffer, so one connection's completions never overlap while different connections complete
// on different io threads at once. Writes are whole and serialized per connection; Close may
// come from any thread. Start, Run, Stop and Shutdown come from the server's start and close.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/server/player_connection.h"
#include "net/share/buffers.h"
#include "net/share/stream_resolver.h"

namespace net::server {

class TcpConnection final : public PlayerConnection, public std::enable_shared_from_this<TcpConnection> {
 public:
  struct Impl;
  explicit TcpConnection(std::unique_ptr<Impl> impl);
  ~TcpConnection() override;

  bool Write(std::span<const std::uint8_t> bytes) override;
  void Close() override;
  [[nodiscard]] bool IsOpen() const override { return open_.load(); }
  [[nodiscard]] EndPoint RemoteEndPoint() const override { return remote_; }

  // The connection's stream reassembly; touched only by its receive completions.
  StreamResolver& Stream() { return stream_; }

 private:
  friend class TcpListener;
  std::unique_ptr<Impl> impl_;
  EndPoint remote_;
  std::atomic<bool> open_{true};
  StreamResolver stream_;
};

class TcpListener {
 public:
  using ConnectionPtr = std::shared_ptr<TcpConnection>;
  // A new connection; its first receive is posted after this returns.
  using Accepted = std::function<void(const ConnectionPtr&)>;
  // A receive on `connection`: the bytes, or an empty span when the peer closed or the read
  // failed (the connection is closed then and no further receive is posted).
  using Received = std::function<void(const ConnectionPtr&, std::span<const std::uint8_t> bytes)>;
  using Failed = std::function<void(const std::string& error)>;

  TcpListener();
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // Binds 0.0.0.0:port and listens with `backlog`. Throws std::runtime_error when that fails.
  void Listen(std::int32_t port, std::int32_t backlog);
  [[nodiscard]] std::int32_t LocalPort() const;
  // Posts the first accept; later accepts follow each completion until Stop.
  void StartAccept(Accepted accepted, Received received, Failed failed);
  // Runs completions until Stop (several threads may run it).
  void Run();
  // Ends accepting and every Run.
  void Stop();
  // Once every Run has returned: closes the listening socket and every connection and releases
  // the pending completions.
  void Shutdown();

  static constexpr std::size_t kReceiveBufferSize = 65507;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace net::server

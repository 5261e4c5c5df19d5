#pragma once
// TcpServerBase and TcpServer: the same protocol over TCP connections. Each connection's byte
// stream is cut into frames by its StreamResolver; a frame reaches ResolveBuffer (players) or
// the TCP ResolveUnBuffer (unknown connections) at offset 0. Sends write on the connection;
// a player leaves when its connection closes or a write fails. Refused connections and
// unknown ones past their time limit are closed. Threads as NetServerBase; connections
// complete on the "TcpUpdate" io workers.

#include <memory>
#include <string>

#include "net/server/net_server_base.h"
#include "net/server/tcp_listener.h"

namespace net::server {

template <class Player, class Scene>
class TcpServerBase : public NetServerBase<Player, Scene> {
  using Base = NetServerBase<Player, Scene>;

 public:
  using typename Base::PlayerPtr;
  using ConnectionPtr = std::shared_ptr<TcpConnection>;

  ~TcpServerBase() override { Close(); }

  std::atomic<std::int32_t> StackBufferSize{kStackBufferSize};  // largest payload in a header
  std::atomic<std::int32_t> StackNumberMax{50};                 // reads in a row that may end inside a frame
  std::atomic<std::int32_t> IoThreads{2};                       // threads completing connections

  // Listens on a TCP port (0 picks a free one) with a backlog of LineUp.
  void Start(std::int32_t port) override;
  // Closes every connection and releases every player record.
  void Close() override;

  using Base::Send;
  // Writes buffer[index .. index + count) on the player's connection; a failed write removes it.
  void Send(const PlayerPtr& client, std::span<const std::uint8_t> buffer, std::int32_t index,
            std::int32_t count) override;
  void HeartHandle() override;
  void UnHeartHandle() override;
  // Removes the player from Clients, Players and its scene and closes its connection.
  void RemoveClient(const PlayerPtr& client) override;
  // The connection closed or failed: its unknown record or its player leaves.
  void Disconnected(const ConnectionPtr& client);

 protected:
  void TcpHandle(std::span<const std::uint8_t> buffer, std::int32_t count, const ConnectionPtr& client);
  // Cuts the connection's stream into frames; each goes to the player of the connection's
  // endpoint when there is one by then, else through ResolveUnBuffer for `record`.
  void BufferHandle(const ConnectionPtr& client, const PlayerPtr& record, std::span<const std::uint8_t> buffer,
                    std::int32_t count);
  virtual std::int32_t ResolveUnBuffer(const PlayerPtr& unPlayer, const ConnectionPtr& client,
                                       std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count);
  // Refusals: the log line and the 7-byte answer; the connection is closed.
  virtual void OnExceededNumber(const ConnectionPtr& client);
  virtual void OnBlockConnection(const ConnectionPtr& client);

 private:
  void Refuse(const ConnectionPtr& client, std::atomic<std::int32_t>& counter, const char* text, std::uint8_t cmd);
  static void WriteBlock(const ConnectionPtr& client, std::uint8_t cmd) {
    Bytes block(kFrameHeaderSize, 0);
    block[0] = cmd;
    client->Write(block);
  }

  std::shared_ptr<TcpListener> listener_;
};

template <class Player, class Scene>
class TcpServer : public TcpServerBase<Player, Scene> {
 public:
  ~TcpServer() override { this->Close(); }
};

}  // namespace net::server

#include "net/server/impl/tcp_server_impl.h"

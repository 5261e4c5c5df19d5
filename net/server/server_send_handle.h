#pragma once
// IServerSendHandle: every way the server sends to players, as scenes and application code see
// it. Sends only queue or hand a datagram to the socket; failures are logged, never thrown.
// Any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/share/buffers.h"
#include "net/share/net_cmd.h"
#include "net/share/rpc.h"

namespace net::server {

template <class Player>
class IServerSendHandle {
 public:
  using PlayerPtr = std::shared_ptr<Player>;
  using PlayerList = std::vector<PlayerPtr>;
  virtual ~IServerSendHandle() = default;

  // Raw bytes as OtherCmd (10).
  virtual void Send(const PlayerPtr& client, std::span<const std::uint8_t> buffer) = 0;
  // A call as CallRpc (1).
  virtual void Send(const PlayerPtr& client, const std::string& func, const RpcPars& pars) = 0;
  // `buffer` framed with `cmd`.
  virtual void Send(const PlayerPtr& client, std::uint8_t cmd, std::span<const std::uint8_t> buffer) = 0;
  // The encoded call framed with `cmd`.
  virtual void Send(const PlayerPtr& client, std::uint8_t cmd, const std::string& func, const RpcPars& pars) = 0;

  // One frame, built once, to every player of the set in parallel; returns when all are sent.
  virtual void Multicast(const PlayerList& clients, const std::string& func, const RpcPars& pars) = 0;
  // `buffer` is taken as an already encoded call, sent as CallRpc.
  virtual void Multicast(const PlayerList& clients, std::span<const std::uint8_t> buffer) = 0;
  virtual void Multicast(const PlayerList& clients, std::uint8_t cmd, const std::string& func, const RpcPars& pars) = 0;
  virtual void Multicast(const PlayerList& clients, std::uint8_t cmd, std::span<const std::uint8_t> buffer) = 0;

  // Reliable transfers: kind 0 (a call) on PublicRT unless `cmd` says otherwise.
  virtual void SendRT(const PlayerPtr& client, const std::string& func, const RpcPars& pars) = 0;
  virtual void SendRT(const PlayerPtr& client, const std::string& func, SendRTProgress progress,
                      const RpcPars& pars) = 0;
  virtual void SendRT(const PlayerPtr& client, std::uint8_t cmd, const std::string& func, const RpcPars& pars) = 0;
  virtual void SendRT(const PlayerPtr& client, std::uint8_t cmd, const std::string& func, SendRTProgress progress,
                      const RpcPars& pars) = 0;
  // Kind 1: raw bytes.
  virtual void SendRT(const PlayerPtr& client, std::uint8_t cmd, SendRTProgress progress, Bytes buffer) = 0;
  // Kind 2: a call with an attached byte block.
  virtual void SendERT(const PlayerPtr& client, std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                       const std::string& func, const RpcPars& pars) = 0;
  // Kind 3: as kind 2, every chunk carrying the progress call `progressFunc(progressItem)`.
  virtual void SendERTP(const PlayerPtr& client, std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                        const std::string& func, const std::string& progressFunc, const Value& progressItem,
                        const RpcPars& pars) = 0;
};

}  // namespace net::server

#pragma once
// INetClient: the events of a network client, in their fixed order. Subscribing and
// unsubscribing swap the handler list atomically, so any thread may do it. The state events are
// raised on the thread that runs Pump; the log events on whichever thread logs.

#include <cstdint>
#include <span>
#include <string>

#include "net/share/net_cmd.h"
#include "net/share/net_event.h"
#include "net/share/operation.h"
#include "net/share/value.h"

namespace net {

// (command, buffer, payload index, payload length)
using RevdBufferEvent = Event<std::uint8_t, std::span<const std::uint8_t>, std::int32_t, std::int32_t>;
using LogTextEvent = Event<const std::string&>;
using StateEvent = Event<>;

class INetClient {
 public:
  virtual ~INetClient() = default;

  LogTextEvent LogRpc;
  LogTextEvent LogError;
  LogTextEvent Log;
  StateEvent OnConnectedHandle;
  StateEvent OnConnectFailedHandle;
  StateEvent OnTryToConnectHandle;
  StateEvent OnConnectLostHandle;
  StateEvent OnDisconnectHandle;
  RevdBufferEvent OnRevdBufferHandle;
  RevdBufferEvent OnRevdCustomBufferHandle;
  StateEvent OnReconnectHandle;
  StateEvent OnCloseConnectHandle;
  // (sendNumber, sendCount, receiveNumber, receiveCount, resolveNumber) once a second.
  Event<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t> OnNetworkDataTraffic;
  StateEvent OnExceededNumberHandle;
  StateEvent OnBlockConnectionHandle;
  // A completed raw reliable transfer (kernel 1), on the receive thread.
  Event<const Bytes&> OnRevdRTDataBuffer;
  // A batch of operations (command 18).
  Event<const OperationList&> OnOperationSync;
};

// The client's log lines go to an object of this kind (BindLogHandle).
class IDebugHandle {
 public:
  virtual ~IDebugHandle() = default;
  virtual void Log(const std::string& msg) = 0;
  virtual void LogRpc(const std::string& msg) = 0;
  virtual void LogError(const std::string& msg) = 0;
};

// The client's state events go to an object of this kind (BindNetworkHandle).
class INetworkHandle {
 public:
  virtual ~INetworkHandle() = default;
  virtual void OnConnected() = 0;
  virtual void OnConnectFailed() = 0;
  virtual void OnConnectLost() = 0;
  virtual void OnDisconnect() = 0;
  virtual void OnTryToConnect() = 0;
  virtual void OnReconnect() = 0;
  virtual void OnCloseConnect() = 0;
  virtual void OnBlockConnection() = 0;
};

}  // namespace net

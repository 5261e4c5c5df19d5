#pragma once
// ClientManager: owns the game's one network client (UDP, received calls and connection events
// on the main thread) for the whole run. RequestLogic connects it; every frame pumps it; its
// object survives scene loads and a second manager destroys itself at creation. The server's
// address is configuration, set before the manager is created. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "net/client/account/single_case.h"
#include "net/client/net_client_base.h"
#include "net/share/operation.h"
#include "net/share/rpc.h"

namespace net::account {

// Where the game server listens.
struct ServerAddress {
  std::string host = NetClientBase::kDefaultHost;
  std::int32_t port = NetClientBase::kDefaultPort;
};

class ClientManager : public engine::Behaviour<ClientManager, SingleCase<ClientManager>> {
 public:
  static constexpr const char* kObjectName = "ClientManager";

  static void NetRpcs(RpcTable<ClientManager>& t) { NET_RPC(t, ClientManager, SetControl); }

  // The address the clients of managers created from now on connect to.
  static void SetServerAddress(ServerAddress address);
  [[nodiscard]] static ServerAddress GetServerAddress();
  // A root object with a manager on it (the one that survives, or one that destroys itself).
  static ClientManager& Create();

  ClientManager() = default;
  ClientManager(const ClientManager& other);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Binds the client's log events to the engine log, registers SetControl and connects; once
  // connected, one empty frame tells the server a new client is there. The panel runs it once,
  // when it first opens; the client's heartbeat keeps the connection from then on.
  void RequestLogic();
  // Set by the server; nothing else reads it.
  void SetControl(bool value) { control = value; }
  // Queues `operation` on the current manager's client (dropped when there is none).
  static void AddOperation(Operation operation);

  // Null on a manager that destroyed itself.
  std::shared_ptr<NetClientBase> client;
  bool control = false;

 private:
  bool m_requested = false;  // RequestLogic ran
  // The handle the client's registry holds for SetControl; owns nothing.
  std::shared_ptr<ClientManager> m_rpcOwner;
};

}  // namespace net::account

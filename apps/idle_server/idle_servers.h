#pragma once
// The game server's transports: the framework's UDP, TCP and main servers over IdlePlayer.
// Every game server takes the process's ServerContext when it is constructed (a main server
// constructs its sub-servers itself), attaches each new connection to the account service and
// registers the account procedures at Start.

#include <memory>

#include "apps/idle_server/account_procedures.h"
#include "apps/idle_server/idle_player.h"
#include "net/server/main_server.h"
#include "net/server/net_scene.h"
#include "net/server/net_server.h"
#include "net/server/tcp_server_base.h"

namespace idle_server {

class IdleScene : public net::server::NetScene<IdlePlayer> {
 public:
  using NetScene::NetScene;
};

// What the game servers of this process serve with. Set it before constructing any.
struct ServerContext {
  AccountService* accounts = nullptr;
  std::shared_ptr<AccountProcedures> procedures;
};
void SetServerContext(ServerContext context);
[[nodiscard]] ServerContext CurrentServerContext();

// Base is a framework server over IdlePlayer and IdleScene.
template <class Base>
class IdleServerOf : public Base {
 public:
  IdleServerOf() : context_(CurrentServerContext()) {
    this->SecretArgumentRpcs.assign(std::begin(AccountProcedures::kSecretArgumentRpcs),
                                    std::end(AccountProcedures::kSecretArgumentRpcs));
  }
  ~IdleServerOf() override { this->Close(); }

 protected:
  void AddOwnRpcs() override {
    if (context_.procedures) this->AddRpcHandle(context_.procedures, true);
  }
  void OnHasConnect(const std::shared_ptr<IdlePlayer>& player) override {
    if (context_.accounts && context_.procedures)
      player->Attach(*context_.accounts, *this, context_.procedures->Calls());
  }

 private:
  const ServerContext context_;
};

using IdleUdpServer = IdleServerOf<net::server::UdpServer<IdlePlayer, IdleScene>>;
using IdleTcpServer = IdleServerOf<net::server::TcpServer<IdlePlayer, IdleScene>>;
// Admits nobody itself: sends each client to a sub-server with room.
using IdleMainServer = net::server::MainServer<IdlePlayer, IdleScene, IdleUdpServer>;

}  // namespace idle_server

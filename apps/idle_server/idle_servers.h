#pragma once
// The game server's transports: the framework's servers with IdlePlayer, every new connection
// attached to the shared account service and the account procedures registered at Start.

#include <memory>

#include "apps/idle_server/account_procedures.h"
#include "apps/idle_server/idle_player.h"
#include "net/server/net_scene.h"
#include "net/server/net_server.h"

namespace idle_server {

class IdleScene : public net::server::NetScene<IdlePlayer> {
public:
  using NetScene::NetScene;
};

// Base is a framework server over IdlePlayer and IdleScene. Attach before Start.
template <class Base>
class IdleServerOf : public Base {
public:
  ~IdleServerOf() override { this->Close(); }

  void Attach(AccountService& accounts, std::shared_ptr<AccountProcedures> procedures) {
    accounts_ = &accounts;
    procedures_ = std::move(procedures);
    this->SecretArgumentRpcs.assign(std::begin(AccountProcedures::kSecretArgumentRpcs),
                                    std::end(AccountProcedures::kSecretArgumentRpcs));
  }

protected:
  void AddOwnRpcs() override {
    if (procedures_) this->AddRpcHandle(procedures_, true);
  }
  void OnHasConnect(const std::shared_ptr<IdlePlayer>& player) override {
    if (accounts_) player->Attach(*accounts_, *this);
  }

private:
  AccountService* accounts_ = nullptr;
  std::shared_ptr<AccountProcedures> procedures_;
};

using IdleUdpServer = IdleServerOf<net::server::UdpServer<IdlePlayer, IdleScene>>;

}  // namespace idle_server

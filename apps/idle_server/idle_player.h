#pragma once
// IdlePlayer: one connection to the game server. Its private procedures are the cloud save
// ("SaveData", "LoadData", sent with EntityRpc); its Session says which account it is logged in
// as. Attached to the account service and to the server it is on when the connection is first
// seen, before any of its frames runs. Handlers run on the server's receive threads.

#include <memory>
#include <string>

#include "apps/idle_server/account_service.h"
#include "net/server/net_player.h"
#include "net/server/server_send_handle.h"
#include "net/share/rpc.h"

namespace idle_server {

class IdlePlayer : public net::server::NetPlayer {
public:
  using SendHandle = net::server::IServerSendHandle<IdlePlayer>;

  static void NetRpcs(net::RpcTable<IdlePlayer>& t);

  void Attach(AccountService& accounts, SendHandle& server) {
    accounts_ = &accounts;
    server_ = &server;
  }

  // "SaveCallback"(info).
  void SaveData(net::Bytes bytes);
  // "LoadDataCallBack"(bytes).
  void LoadData();

  // Sends the call `func`(pars) to this player as a CallRpc frame, or by reliable transfer
  // when the frame would not fit in one datagram.
  void Reply(const std::string& func, const net::RpcPars& pars);

  [[nodiscard]] AccountService* accounts() const { return accounts_; }

  Session session;

private:
  AccountService* accounts_ = nullptr;
  SendHandle* server_ = nullptr;
};

}  // namespace idle_server

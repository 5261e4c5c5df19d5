#pragma once
// IdlePlayer: one connection to the game server. Its private procedures are the cloud save
// ("SaveData", "LoadData", sent with EntityRpc); its Session says which account it is logged in
// as. Attached to the account service, the server it is on and the account calls' threads when
// the connection is first seen, before any of its frames runs. Its account calls run on those
// threads in the order they arrived (RunInOrder), never on a server's receive thread.

#include <memory>
#include <string>

#include "apps/idle_server/account_service.h"
#include "apps/idle_server/call_strand.h"
#include "net/server/net_player.h"
#include "net/server/server_send_handle.h"
#include "net/share/rpc.h"

namespace idle_server {

class IdlePlayer : public net::server::NetPlayer {
 public:
  using SendHandle = net::server::IServerSendHandle<IdlePlayer>;

  static void NetRpcs(net::RpcTable<IdlePlayer>& t);

  void Attach(AccountService& accounts, SendHandle& server, net::server::TaskQueue& calls) {
    accounts_ = &accounts;
    server_ = &server;
    calls_ = &calls;
  }
  // Runs `call` on the account calls' threads after this connection's earlier calls.
  void RunInOrder(std::function<void()> call) {
    if (calls_) strand_->Post(*calls_, std::move(call));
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
  net::server::TaskQueue* calls_ = nullptr;
  std::shared_ptr<CallStrand> strand_ = std::make_shared<CallStrand>();
};

}  // namespace idle_server

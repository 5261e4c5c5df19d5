/*
 * Carries the two account calls from the network to AccountService. Each handler queues its work
 * through the caller's RunInOrder and sends the result back with Reply.
 */
#include "apps/idle_server/account_procedures.h"

#include "net/server/player_value.h"
#include "net/share/net_cmd.h"

namespace idle_server {

void AccountProcedures::NetRpcs(net::RpcTable<AccountProcedures>& t) {
  NET_RPC_CMD(t, AccountProcedures, Register, net::NetCmd::SafeCall);
  NET_RPC_CMD(t, AccountProcedures, Login, net::NetCmd::SafeCall);
}

void AccountProcedures::Register(std::shared_ptr<IdlePlayer> caller, std::string nickname, std::string account,
                                 std::string password) {
  // Without a calling player there is no session to log in and nobody to answer, so the call is
  // dropped.
  if (!caller) return;
  // The strings are moved into the task and the shared pointer keeps the player alive until it has
  // run; `this` is a bare pointer, so the object must outlive its queued tasks.
  caller->RunInOrder([this, caller, nickname = std::move(nickname), account = std::move(account),
                      password = std::move(password)] {
    caller->Reply("RegisterCallback", {net::Value(accounts_.Register(caller->session, nickname, account, password))});
  });
}

void AccountProcedures::Login(std::shared_ptr<IdlePlayer> caller, std::string account, std::string password) {
  if (!caller) return;
  caller->RunInOrder([this, caller, account = std::move(account), password = std::move(password)] {
    const auto [ok, info] = accounts_.Login(caller->session, account, password);
    caller->Reply("LoginCallback", {net::Value(ok), net::Value(info)});
  });
}

}  // namespace idle_server

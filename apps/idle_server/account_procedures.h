#pragma once
// AccountProcedures: the game server's server-wide procedures "Register" and "Login" (sent with
// CallRpc). Both are marked SafeCall, so the server hands them the calling player first; the
// answer goes back to that player only. Any receive thread.

#include <memory>
#include <string>

#include "apps/idle_server/account_service.h"
#include "apps/idle_server/idle_player.h"
#include "net/share/rpc.h"

namespace idle_server {

class AccountProcedures {
public:
  // Procedures whose arguments hold a password: never shown in the failure log.
  static constexpr const char* kSecretArgumentRpcs[] = {"Register", "Login"};

  explicit AccountProcedures(AccountService& accounts) : accounts_(accounts) {}

  static void NetRpcs(net::RpcTable<AccountProcedures>& t);

  // "RegisterCallback"(info).
  void Register(std::shared_ptr<IdlePlayer> caller, std::string nickname, std::string account,
                std::string password);
  // "LoginCallback"(result, info).
  void Login(std::shared_ptr<IdlePlayer> caller, std::string account, std::string password);

private:
  AccountService& accounts_;
};

}  // namespace idle_server

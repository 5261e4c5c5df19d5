#pragma once
// AccountProcedures: the game server's server-wide procedures "Register" and "Login" (sent with
// CallRpc). Both are marked SafeCall, so the server hands them the calling player first; the
// answer goes back to that player only. A password hash takes tens of milliseconds, so the
// work runs on the procedures' own threads (in each connection's order), never holding up a
// server's receive thread. The handlers may be called from any receive thread.

#include <cstddef>
#include <memory>
#include <string>

#include "apps/idle_server/account_service.h"
#include "apps/idle_server/idle_player.h"
#include "net/server/task_queue.h"
#include "net/share/rpc.h"

namespace idle_server {

class AccountProcedures {
 public:
  // Procedures whose arguments hold a password: never shown in the failure log.
  static constexpr const char* kSecretArgumentRpcs[] = {"Register", "Login"};

  explicit AccountProcedures(AccountService& accounts, std::size_t threads = 2)
      : accounts_(accounts), workers_(threads, "AccountCalls") {}
  // Answers what was asked so far; later calls get no answer. Call before the servers close.
  void Stop() { workers_.Stop(); }
  // The threads every connection's account calls run on.
  [[nodiscard]] net::server::TaskQueue& Calls() { return workers_; }

  static void NetRpcs(net::RpcTable<AccountProcedures>& t);

  // "RegisterCallback"(info).
  void Register(std::shared_ptr<IdlePlayer> caller, std::string nickname, std::string account, std::string password);
  // "LoginCallback"(result, info).
  void Login(std::shared_ptr<IdlePlayer> caller, std::string account, std::string password);

 private:
  AccountService& accounts_;
  net::server::TaskQueue workers_;
};

}  // namespace idle_server

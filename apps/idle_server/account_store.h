#pragma once
// AccountStore: where the game server keeps its accounts. Backends: FileAccountStore (the player
// store's files, the default) and PostgresAccountStore (one database shared by several
// servers). Every function may be called from any thread at once.

#include <optional>
#include <stdexcept>
#include <string>

#include "apps/idle_server/account_record.h"

namespace idle_server {

// The store could not do what was asked (database down, disk full); the caller answers the
// player with a "try later" text. The message says what failed, without secrets.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AccountStore {
 public:
  virtual ~AccountStore() = default;

  // The record of `account`; nullopt when there is none. Throws StoreUnavailable.
  [[nodiscard]] virtual std::optional<AccountRecord> Load(const std::string& account) = 0;
  // Stores `record` only when no record of its account exists, as one atomic step: false when
  // one does. Throws StoreUnavailable.
  [[nodiscard]] virtual bool Create(const AccountRecord& record) = 0;
  // Replaces the stored record of `record.playerID` whole (it must exist); all or nothing.
  // Throws StoreUnavailable.
  virtual void Save(const AccountRecord& record) = 0;
  // Removes the record of `account` when there is one. Throws StoreUnavailable.
  virtual void Delete(const std::string& account) = 0;
};

}  // namespace idle_server

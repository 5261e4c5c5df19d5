#pragma once
// PostgresAccountStore: accounts in one PostgreSQL table, so several game servers share them.
// Through libpq, every statement parameterised; the schema is made by versioned migrations on
// first connect. A lost connection makes calls throw StoreUnavailable (the players get a
// "try later" text) and is opened again by the next call. One connection, one statement at a
// time; any thread.

#include <memory>
#include <mutex>
#include <string>

#include "apps/idle_server/account_store.h"

struct pg_conn;

namespace idle_server {

class PostgresAccountStore final : public AccountStore {
public:
  // Connects to `url` (a libpq connection URL or key=value string) and brings the schema up to
  // date. Throws StoreUnavailable when the database cannot be reached or migrated.
  explicit PostgresAccountStore(std::string url);
  ~PostgresAccountStore() override;

  [[nodiscard]] std::optional<AccountRecord> Load(const std::string& account) override;
  [[nodiscard]] bool Create(const AccountRecord& record) override;
  void Save(const AccountRecord& record) override;
  void Delete(const std::string& account) override;

  // The schema version this build creates and expects.
  static constexpr int kSchemaVersion = 1;

  struct Statement;  // one parameterised statement (defined with the queries)

private:
  class Result;
  // Runs `statement` (one retry on a fresh connection when the first attempt lost it).
  Result Run(const Statement& statement);
  Result RunOnce(const Statement& statement);
  void ConnectLocked();
  void MigrateLocked();

  std::string url_;
  std::mutex mutex_;
  pg_conn* connection_ = nullptr;
};

}  // namespace idle_server

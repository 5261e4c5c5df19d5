#pragma once
// PostgresAccountStore: accounts in one PostgreSQL table, so several game servers share them.
// Through libpq, every statement parameterised; the schema is made by versioned migrations on
// first connect. A lost connection makes calls throw StoreUnavailable (the players get a
// "try later" text) and is opened again by a later call (at most one attempt a second). One
// connection, one statement at a time; any thread.

#include <chrono>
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

  // How long calls fail at once after a failed connect before one tries again (a connect to a
  // host that does not answer takes up to its 3 s time-out, and calls wait on one another).
  static constexpr std::chrono::milliseconds kRetryPause{1000};

  std::string url_;
  std::mutex mutex_;
  pg_conn* connection_ = nullptr;
  std::chrono::steady_clock::time_point retryAfter_{};
  std::string lastFailure_;
};

}  // namespace idle_server

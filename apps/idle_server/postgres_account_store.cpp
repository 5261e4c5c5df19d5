/*
 * Keeps account records in one table through a single libpq connection. Load, Create, Save and
 * Delete each build a Statement and hand it to Run, which holds the mutex for the whole exchange,
 * connects again when the connection is down and throws StoreUnavailable when the statement fails.
 * A new connection passes through the migrations before it carries a statement. RunOnce asks for
 * binary results, which is why Load decodes the save time from raw bytes.
 */
#include "apps/idle_server/postgres_account_store.h"

#include <libpq-fe.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace idle_server {
namespace {

// Each step brings the schema from version i to i + 1; never edit a step once released.
constexpr std::array<const char*, PostgresAccountStore::kSchemaVersion> kMigrations = {
    "CREATE TABLE idle_accounts ("
    "  account text PRIMARY KEY,"
    "  nickname text NOT NULL,"
    "  password_hash text NOT NULL,"
    "  save_data bytea NOT NULL DEFAULT ''::bytea,"
    "  save_time bigint NOT NULL DEFAULT 0)",
};
// Serialises migrations of servers that start at the same moment.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(72150019)";

// The first line of libpq's message, which is all a log needs.
std::string FirstLine(const char* message) {
  std::string text = message ? message : "";
  const auto end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

// Most significant byte first, as PostgreSQL sends binary integers: six zero bytes, then 01 02,
// give 1 * 256 + 2 = 258. The unsigned cast keeps a byte of 0x80 or more from sign-extending over
// the bits already gathered.
std::int64_t ReadBigEndian64(const char* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<std::int64_t>(v);
}

}  // namespace

// One parameterised statement: values travel apart from the SQL text, byte arrays in binary.
struct PostgresAccountStore::Statement {
  explicit Statement(const char* text) : sql(text) {}

  const char* sql;
  std::vector<std::string> values;
  std::vector<int> formats;  // 0 text, 1 binary

  Statement& Text(std::string v) {
    values.push_back(std::move(v));
    formats.push_back(0);
    return *this;
  }
  Statement& Binary(const net::Bytes& v) {
    values.emplace_back(v.begin(), v.end());
    formats.push_back(1);
    return *this;
  }
};

namespace {
// `sql` with the record's fields as $1 account, $2 nickname, $3 hash, $4 save, $5 its time.
PostgresAccountStore::Statement WithRecord(const char* sql, const AccountRecord& record) {
  PostgresAccountStore::Statement s(sql);
  s.Text(record.playerID).Text(record.nickName).Text(record.passwordHash).Binary(record.saveData);
  s.Text(std::to_string(record.saveTime));
  return s;
}
}  // namespace

class PostgresAccountStore::Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  // Moving leaves null behind, so the PGresult is cleared once; PQclear accepts null.
  Result(Result&& other) noexcept : r_(std::exchange(other.r_, nullptr)) {}
  Result& operator=(Result&&) = delete;
  ~Result() { PQclear(r_); }

  [[nodiscard]] bool Ok() const {
    const auto status = PQresultStatus(r_);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  }
  [[nodiscard]] std::string Error() const { return FirstLine(PQresultErrorMessage(r_)); }
  [[nodiscard]] int Rows() const { return PQntuples(r_); }
  // libpq gives the count as text; a command without one gives an empty text, read here as 0.
  [[nodiscard]] long Affected() const { return std::strtol(PQcmdTuples(r_), nullptr, 10); }
  [[nodiscard]] std::string Bytes(int row, int col) const {
    // The explicit length matters: a bytea value may contain zero bytes, where a C string would
    // end.
    return {PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col))};
  }
  // A bigint column of a binary result.
  [[nodiscard]] std::int64_t BigInt(int row, int col) const {
    if (PQgetlength(r_, row, col) != 8) throw StoreUnavailable("unexpected column size");
    return ReadBigEndian64(PQgetvalue(r_, row, col));
  }

 private:
  PGresult* r_;
};

PostgresAccountStore::PostgresAccountStore(std::string url) : url_(std::move(url)) {
  std::lock_guard lock(mutex_);
  ConnectLocked();
}

PostgresAccountStore::~PostgresAccountStore() {
  if (connection_) PQfinish(connection_);
}

void PostgresAccountStore::ConnectLocked() {
  if (connection_) PQfinish(connection_);
  // The URL first; what follows overrides it: calls must fail soon, never hang.
  const char* keys[] = {"dbname",           "connect_timeout",  "keepalives", "keepalives_idle", "keepalives_interval",
                        "keepalives_count", "application_name", nullptr};
  const char* values[] = {url_.c_str(), "3", "1", "10", "5", "3", "idle_server", nullptr};
  // The 1 makes libpq expand dbname as a full URL or key=value string instead of taking it as a
  // plain database name.
  connection_ = PQconnectdbParams(keys, values, 1);
  if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
    const std::string why = connection_ ? FirstLine(PQerrorMessage(connection_)) : "out of memory";
    if (connection_) PQfinish(connection_);
    connection_ = nullptr;
    lastFailure_ = why;
    // With kRetryPause at 1000 ms, a connect that fails at 10.0 s makes calls before 11.0 s throw
    // lastFailure_ at once; the first call after that connects again.
    retryAfter_ = std::chrono::steady_clock::now() + kRetryPause;
    throw StoreUnavailable("database unreachable: " + why);
  }
  // libpq prints notices to standard error by default; this drops them, such as the one for a
  // version table that already exists.
  PQsetNoticeProcessor(
      connection_, [](void*, const char*) {}, nullptr);
  MigrateLocked();
}

// The caller holds mutex_. One transaction covers the lock, the version check and the steps, so a
// failing step leaves the old schema in place. The advisory lock lasts until COMMIT or ROLLBACK: a
// second server of the same version waits at it, then reads the version the first one committed
// and has no step left to run.
void PostgresAccountStore::MigrateLocked() {
  const auto exec = [this](const char* sql) {
    Result r(PQexec(connection_, sql));
    if (!r.Ok()) {
      const std::string why = r.Error();
      Result rollback(PQexec(connection_, "ROLLBACK"));
      throw StoreUnavailable(std::string("database schema: ") + why);
    }
    return r;
  };
  exec("BEGIN");
  exec(kMigrationLock);
  exec("CREATE TABLE IF NOT EXISTS idle_schema_version (version integer PRIMARY KEY)");
  const Result current(exec("SELECT coalesce(max(version), 0)::text FROM idle_schema_version"));
  const int version = std::stoi(current.Bytes(0, 0));
  if (version > kSchemaVersion) {
    exec("ROLLBACK");
    throw StoreUnavailable("database schema version " + std::to_string(version) + " is newer than this server's " +
                           std::to_string(kSchemaVersion));
  }
  // On a new database version is 0, so step 0 creates the table and row 1 is recorded; the next
  // connect reads 1 and skips the loop.
  for (int v = version; v < kSchemaVersion; ++v) {
    exec(kMigrations[static_cast<std::size_t>(v)]);
    const std::string record = "INSERT INTO idle_schema_version VALUES (" + std::to_string(v + 1) + ")";
    exec(record.c_str());
  }
  exec("COMMIT");
}

// The pointers refer to strings inside `s`, which must stay unchanged during the call. libpq
// ignores the lengths of text parameters and reads up to the terminating zero; binary ones need
// them. The last argument, 1, asks for binary results.
PostgresAccountStore::Result PostgresAccountStore::RunOnce(const Statement& s) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& v : s.values) {
    values.push_back(v.data());
    lengths.push_back(static_cast<int>(v.size()));
  }
  return Result(PQexecParams(connection_, s.sql, static_cast<int>(values.size()), nullptr, values.data(),
                             lengths.data(), s.formats.data(), 1));
}

PostgresAccountStore::Result PostgresAccountStore::Run(const Statement& s) {
  std::lock_guard lock(mutex_);
  if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
    // Right after a failed connect the answer is the same without waiting for it again.
    if (std::chrono::steady_clock::now() < retryAfter_) throw StoreUnavailable("database unreachable: " + lastFailure_);
    ConnectLocked();
  }
  Result first = RunOnce(s);
  if (first.Ok()) return first;
  // A connection that is still up means the server rejected the statement itself, so sending it
  // again would not help.
  if (PQstatus(connection_) == CONNECTION_OK) throw StoreUnavailable("database refused: " + first.Error());
  // The connection went away (a database restart, say): one more try on a new one.
  ConnectLocked();
  Result second = RunOnce(s);
  if (!second.Ok()) throw StoreUnavailable("database: " + second.Error());
  return second;
}

std::optional<AccountRecord> PostgresAccountStore::Load(const std::string& account) {
  const Result r =
      Run(Statement{"SELECT nickname, password_hash, save_data, save_time FROM idle_accounts WHERE account = $1"}.Text(
          account));
  if (r.Rows() == 0) return std::nullopt;
  AccountRecord record;
  record.playerID = account;
  record.nickName = r.Bytes(0, 0);
  record.passwordHash = r.Bytes(0, 1);
  const std::string save = r.Bytes(0, 2);
  record.saveData.assign(save.begin(), save.end());
  record.saveTime = r.BigInt(0, 3);
  return record;
}

bool PostgresAccountStore::Create(const AccountRecord& record) {
  const Result r =
      Run(WithRecord("INSERT INTO idle_accounts (account, nickname, password_hash, save_data, save_time) "
                     "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (account) DO NOTHING",
                     record));
  // A duplicate account is not an error: the conflict inserts nothing, zero rows are affected and
  // the caller gets false.
  return r.Affected() == 1;
}

void PostgresAccountStore::Save(const AccountRecord& record) {
  const Result r =
      Run(WithRecord("UPDATE idle_accounts SET nickname = $2, password_hash = $3, save_data = $4, save_time = $5 "
                     "WHERE account = $1",
                     record));
  // Save updates but does not insert, so a record deleted in the meantime is reported and not
  // brought back.
  if (r.Affected() != 1) throw StoreUnavailable("the account is gone");
}

void PostgresAccountStore::Delete(const std::string& account) {
  (void)Run(Statement{"DELETE FROM idle_accounts WHERE account = $1"}.Text(account));
}

}  // namespace idle_server

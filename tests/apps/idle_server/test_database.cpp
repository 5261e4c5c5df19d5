/*
 * Gives each TestDatabase object its own schema on the server named by the environment and drops
 * it at the end. Every command opens and closes its own connection through Run, so no connection
 * is held across a server restart.
 */
#include "test_database.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace idle_server::test {
namespace {

const char* BaseUrl() {
  const char* url = std::getenv("IDLE_TEST_PG_URL");
  // A variable set to an empty text counts as not set.
  return url && *url ? url : nullptr;
}

bool Run(const std::string& url, const std::string& sql) {
  PGconn* c = PQconnectdb(url.c_str());
  bool ok = PQstatus(c) == CONNECTION_OK;
  if (ok) {
    PGresult* r = PQexec(c, sql.c_str());
    // Commands and queries report success with different codes. For several statements PQexec
    // returns the last result.
    ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
  }
  // Needed after a failed connect as well, since libpq still hands out an object to free.
  PQfinish(c);
  return ok;
}

bool PgCtl(const std::string& action) {
  const char* ctl = std::getenv("IDLE_TEST_PG_CTL");
  if (!ctl || !*ctl) return false;
  return std::system((std::string(ctl) + " " + action + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

std::optional<std::string> TestDatabase::Missing() {
  if (BaseUrl()) return std::nullopt;
  return std::string(
      "no PostgreSQL server for this test: IDLE_TEST_PG_URL is not set "
      "(scripts/test starts one through scripts/with_postgres)");
}

bool TestDatabase::Required() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

TestDatabase::TestDatabase() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter the objects within one.
  schema_ = "idle_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  const std::string base = BaseUrl() ? BaseUrl() : "";
  if (!Run(base, "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_))
    throw std::runtime_error("cannot create schema " + schema_);
  // Connections made with this URL find the schema first. %3D is an encoded '=', and a base that
  // already has a '?' gets '&' instead.
  url_ = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
}

TestDatabase::~TestDatabase() {
  (void)Run(BaseUrl() ? BaseUrl() : "", "DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
}

bool TestDatabase::Execute(const std::string& sql) const { return Run(url_, sql); }

// -w waits until the server is down, so the next call meets a stopped one.
bool TestDatabase::StopServer() { return PgCtl("-m fast -w stop"); }
bool TestDatabase::StartServer() { return PgCtl("-w -t 30 start"); }

}  // namespace idle_server::test

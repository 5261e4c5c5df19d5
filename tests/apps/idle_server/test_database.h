#pragma once
// A private schema in the throwaway PostgreSQL server that scripts/with_postgres starts
// (IDLE_TEST_PG_URL), dropped again by the destructor. Without that server the tests that need
// one are skipped, except under CI=true, where they fail.

#include <optional>
#include <string>

namespace idle_server::test {

class TestDatabase {
 public:
  // Why the database tests cannot run here; nullopt when they can.
  [[nodiscard]] static std::optional<std::string> Missing();
  // True when a missing database is a failure (CI=true) rather than a skip.
  [[nodiscard]] static bool Required();

  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // A connection URL whose tables land in this schema.
  [[nodiscard]] const std::string& Url() const { return url_; }
  // Runs one SQL command on the schema's database as the superuser; false when it failed.
  bool Execute(const std::string& sql) const;
  // Stops / starts the server (pg_ctl); false when that failed.
  static bool StopServer();
  static bool StartServer();

 private:
  std::string schema_;
  std::string url_;
};

}  // namespace idle_server::test

// In a test body: skips (or, under CI, fails) when no database is there.
#define IDLE_REQUIRE_DATABASE()                                              \
  do {                                                                       \
    if (const auto missing = ::idle_server::test::TestDatabase::Missing()) { \
      if (::idle_server::test::TestDatabase::Required()) FAIL() << *missing; \
      GTEST_SKIP() << *missing;                                              \
    }                                                                        \
  } while (false)

/*
 * Runs the store against a real PostgreSQL server, each database test in a schema of its own. The
 * tests cover what only the database can settle between servers, the schema version, and how a
 * lost connection shows up as StoreUnavailable and later heals.
 */
#include "apps/idle_server/postgres_account_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "test_database.h"

namespace idle_server {
namespace {
using test::TestDatabase;

AccountRecord Record(const std::string& account, const std::string& nick) {
  AccountRecord r;
  r.playerID = account;
  r.nickName = nick;
  r.passwordHash = "hash";
  return r;
}

TEST(PostgresAccountStore, SimultaneousCreatesOfOneAccountHaveExactlyOneWinner) {
  IDLE_REQUIRE_DATABASE();
  TestDatabase db;
  constexpr int kServers = 6;
  std::vector<std::unique_ptr<PostgresAccountStore>> stores;
  // One store per simulated server, so the single winner must be decided in the database and not
  // by a lock inside one store.
  for (int i = 0; i < kServers; ++i) stores.push_back(std::make_unique<PostgresAccountStore>(db.Url()));
  std::barrier start(kServers);
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kServers; ++i)
    threads.emplace_back([&, i] {
      // No thread goes on until all six have arrived, which makes the creates overlap.
      start.arrive_and_wait();
      if (stores[i]->Create(Record("race", std::to_string(i)))) ++winners;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_TRUE(stores[0]->Load("race"));
}

TEST(PostgresAccountStore, SchemaIsMigratedOnceAndANewerOneIsRefused) {
  IDLE_REQUIRE_DATABASE();
  TestDatabase db;
  { PostgresAccountStore first(db.Url()); }
  { PostgresAccountStore second(db.Url()); }
  // Execute only tells success from failure, so the row count is turned into an error when it is
  // not 1.
  EXPECT_TRUE(
      db.Execute("DO $$ BEGIN IF (SELECT count(*) FROM idle_schema_version) <> 1 "
                 "THEN RAISE EXCEPTION 'migrated twice'; END IF; END $$"));
  ASSERT_TRUE(db.Execute("INSERT INTO idle_schema_version VALUES (99)"));
  try {
    PostgresAccountStore newer(db.Url());
    ADD_FAILURE() << "a newer schema was accepted";
  } catch (const StoreUnavailable& e) {
    // StoreUnavailable also reports other failures, so the text must show that the version was the
    // reason.
    EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
  }
}

TEST(PostgresAccountStore, AnUnreachableDatabaseIsReportedNotAwaited) {
  // libpq takes a host that begins with a slash as a socket directory. This one does not exist, so
  // connecting fails without any network wait.
  EXPECT_THROW(PostgresAccountStore("postgresql://nobody@/none?host=/nonexistent-dir&port=1"), StoreUnavailable);
}

TEST(PostgresAccountStore, ARestartedDatabaseIsBusyWhileDownThenReconnectsByItself) {
  IDLE_REQUIRE_DATABASE();
  TestDatabase db;
  PostgresAccountStore store(db.Url());
  ASSERT_TRUE(store.Create(Record("kept", "n")));
  ASSERT_TRUE(TestDatabase::StopServer());
  EXPECT_THROW((void)store.Load("kept"), StoreUnavailable);
  EXPECT_THROW((void)store.Create(Record("other", "n")), StoreUnavailable);
  ASSERT_TRUE(TestDatabase::StartServer());
  std::optional<AccountRecord> record;
  // 100 tries with 50 ms pauses last about 5 s, enough for several connect attempts.
  for (int i = 0; i < 100 && !record; ++i) {  // one connect attempt a second at most
    try {
      record = store.Load("kept");
    } catch (const StoreUnavailable&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ASSERT_TRUE(record);
  EXPECT_EQ(record->nickName, "n");
}

}  // namespace
}  // namespace idle_server

/*
 * Provides the concrete backends for the store contract: one on a temporary folder, one on a test
 * database. Each owns its data and a first store, and opens a second store on the same data on
 * request, which shows what was really persisted. Factories delay creation until a test asks for
 * it.
 */
#include "account_store_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "apps/idle_server/file_account_store.h"
#include "apps/idle_server/postgres_account_store.h"
#include "tests/fresh_test_dir.h"
#include "test_database.h"

namespace idle_server::test {
namespace {
namespace fs = std::filesystem;

class FileStoreUnderTest final : public StoreUnderTest {
 public:
  FileStoreUnderTest() {
    root_ = idle_test::FreshTestDir("file_store");
    fs::create_directories(root_ / "data");
    store_ = Open();
  }
  // The stores are released before the folder they work in is deleted.
  ~FileStoreUnderTest() override {
    store_.reset();
    second_.reset();
    fs::remove_all(root_);
  }
  AccountStore& store() override { return *store_; }
  // Each call opens a new store and destroys the one from the previous call, so a reference kept
  // from an earlier call is no longer valid.
  AccountStore& reopened() override {
    second_ = Open();
    return *second_;
  }
  // The store is given root_ / "data", one level below the test's own folder. A name such as
  // "../../x" that escaped into root_ or beside "Data" would leave an extra entry here.
  void ExpectNothingOutside() override {
    for (const auto& e : fs::directory_iterator(root_)) EXPECT_EQ(e.path().filename(), "data");
    for (const auto& e : fs::directory_iterator(root_ / "data")) EXPECT_EQ(e.path().filename(), "Data");
  }

 private:
  std::unique_ptr<FileAccountStore> Open() {
    // A load failure reported by the store fails the running test, even if the caller would see
    // only a missing account.
    return std::make_unique<FileAccountStore>(
        root_ / "data", [](const std::string& text) { ADD_FAILURE() << "load failure: " << text; });
  }
  fs::path root_;
  std::unique_ptr<FileAccountStore> store_, second_;
};

class PostgresStoreUnderTest final : public StoreUnderTest {
 public:
  // database_ is declared first, so its address is available when the first store is built.
  PostgresStoreUnderTest() : store_(std::make_unique<PostgresAccountStore>(database_.Url())) {}
  AccountStore& store() override { return *store_; }
  AccountStore& reopened() override {
    second_ = std::make_unique<PostgresAccountStore>(database_.Url());
    return *second_;
  }

 private:
  TestDatabase database_;  // first: the stores go before their schema
  std::unique_ptr<PostgresAccountStore> store_, second_;
};

}  // namespace

// The file entry keeps the default empty skip reason because its factory always yields a backend.
// The database entry checks availability when called: it gives null if the database is missing,
// with the reason supplied by the third member.
std::vector<StoreBackend> StoreBackends() {
  return {
      {"File", [] { return std::make_unique<FileStoreUnderTest>(); }},
      {"Postgres",
       []() -> std::unique_ptr<StoreUnderTest> {
         if (TestDatabase::Missing()) return nullptr;
         return std::make_unique<PostgresStoreUnderTest>();
       },
       [] { return TestDatabase::Missing().value_or(""); }},
  };
}

}  // namespace idle_server::test

// One table of cases that every AccountStore backend must pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "account_store_fixtures.h"
#include "test_database.h"

namespace idle_server {
namespace {

// Builds a record whose password hash is a fixed string, since the stores only have to keep it and
// nothing here verifies it.
AccountRecord Record(std::string account, std::string nick = "n", net::Bytes save = {}) {
  AccountRecord r;
  r.playerID = std::move(account);
  r.nickName = std::move(nick);
  r.passwordHash = "$argon2id$v=19$m=8,t=1,p=1$c2FsdA$aGFzaA";
  r.saveData = std::move(save);
  r.saveTime = save.empty() ? 0 : 1700000000;
  return r;
}

// Each case gets its own backend from the parameter's factory, so accounts created in one case are
// not there in the next.
class AccountStoreContract : public testing::TestWithParam<test::StoreBackend> {
 protected:
  void SetUp() override {
    backend_ = GetParam().make();
    // A null backend means it cannot run here. That is a failure where the database is required
    // and a skip elsewhere; both macros return, so the body does not run on a null pointer.
    if (!backend_) {
      if (test::TestDatabase::Required()) FAIL() << GetParam().skipReason();
      GTEST_SKIP() << GetParam().skipReason();
    }
  }
  AccountStore& store() { return backend_->store(); }
  // The same data through a store opened afresh (a restarted server, or a second one).
  AccountStore& reopened() { return backend_->reopened(); }

  std::unique_ptr<test::StoreUnderTest> backend_;
};

// A refused Create must leave the first record untouched, and the refusal must also hold in a
// store opened later on the same data.
TEST_P(AccountStoreContract, CreateOnlyWhenAbsent) {
  EXPECT_EQ(store().Load("acc"), std::nullopt);
  EXPECT_TRUE(store().Create(Record("acc", "first")));
  EXPECT_FALSE(store().Create(Record("acc", "second")));
  EXPECT_EQ(store().Load("acc")->nickName, "first");
  EXPECT_EQ(reopened().Load("acc")->nickName, "first");
  EXPECT_FALSE(reopened().Create(Record("acc", "third")));
}

TEST_P(AccountStoreContract, SaveReplacesTheWholeRecordDurably) {
  ASSERT_TRUE(store().Create(Record("acc")));
  // 70000 bytes is more than 65536, so a length kept in 16 bits would lose part of the save.
  // Comparing whole records also covers the changed nickname.
  const AccountRecord updated = Record("acc", "改名", net::Bytes(70000, 0xAB));
  store().Save(updated);
  EXPECT_EQ(store().Load("acc"), updated);
  EXPECT_EQ(reopened().Load("acc"), updated);
}

TEST_P(AccountStoreContract, DeleteRemovesOnlyThatAccount) {
  ASSERT_TRUE(store().Create(Record("a")));
  ASSERT_TRUE(store().Create(Record("b")));
  store().Delete("a");
  // Deleting an account that does not exist must pass quietly and leave the others alone.
  store().Delete("never");
  EXPECT_EQ(store().Load("a"), std::nullopt);
  EXPECT_TRUE(store().Load("b"));
  EXPECT_EQ(reopened().Load("a"), std::nullopt);
  // A deleted name is free to be created again.
  EXPECT_TRUE(store().Create(Record("a")));
}

// The names contain path steps, SQL, percent escapes, quotes and non-ASCII text. Each record
// carries its own name as nickname, and they are read back only after all are created, so two
// names sharing one place would show up.
TEST_P(AccountStoreContract, AccountNamesAreDataNeverSyntax) {
  const std::vector<std::string> names = {"../../x", "'; DROP TABLE accounts; --", "a/b", "..", "%41", "弓箭手", "\\\\",
                                          "x\"y"};
  for (const auto& name : names) EXPECT_TRUE(store().Create(Record(name, name))) << name;
  for (const auto& name : names) {
    const auto r = reopened().Load(name);
    ASSERT_TRUE(r) << name;
    EXPECT_EQ(r->nickName, name);
  }
  EXPECT_EQ(store().Load("A"), std::nullopt);  // "%41" did not become "A"
  backend_->ExpectNothingOutside();
}

// Runs each case once per backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, AccountStoreContract, testing::ValuesIn(test::StoreBackends()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace idle_server

/*
 * Exercises register, login, upload and download directly on the account service, with no network.
 * The fixture supplies an in-memory store, a cheap hasher, a save check, a log collector and two
 * clocks, so each outcome depends only on the test's own steps. A Session carries the logged-in
 * account from one call to the next: a successful Register or Login sets it, and SaveData and
 * LoadData rely on it.
 */
#include "apps/idle_server/account_service.h"

#include <gtest/gtest.h>

#include "apps/idle_server/account_texts.h"
#include "memory_account_store.h"

namespace idle_server {
namespace {

using Bytes = std::vector<std::uint8_t>;
// The one save the fixture's validity check accepts; other bytes count as invalid.
const Bytes kGoodSave = {1, 2, 3};

class AccountServiceTest : public testing::Test {
 protected:
  // Minimum hashing cost keeps the many registrations and logins quick. The wall clock is
  // constant, so a stored save time can be compared exactly, while the steady clock reads now_ and
  // moves only when a test moves it.
  AccountServiceTest()
      : hasher_(PasswordCost::Minimum()),
        service_({.store = store_,
                  .hasher = hasher_,
                  .isValidSave = [](const Bytes& b) { return b == kGoodSave; },
                  .log = [this](const std::string& line) { log_.push_back(line); },
                  .unixNow = [] { return std::int64_t{1700000000}; },
                  .steadyNow = [this] { return now_; }}) {}

  test::MemoryAccountStore store_;
  PasswordHasher hasher_;
  std::vector<std::string> log_;
  LoginThrottle::Clock::time_point now_{};
  // Declared last, so the store, hasher, log and clock value it is built on exist before it and
  // outlive it.
  AccountService service_;
};

// Empty account or password is refused and leaves the session without an account. Success logs the
// session in at once. A second registration of the same name is refused and must leave the first
// nickname and password in place.
TEST_F(AccountServiceTest, RegisterAnswersEachCase) {
  Session first, second, empty;
  EXPECT_EQ(service_.Register(empty, "n", "", "pw"), texts::kEmptyCredentials);
  EXPECT_EQ(service_.Register(empty, "n", "acc", ""), texts::kEmptyCredentials);
  EXPECT_EQ(empty.Account(), std::nullopt);

  EXPECT_EQ(service_.Register(first, "弓手", "acc", "pw"), texts::kRegistered);
  EXPECT_EQ(first.Account(), "acc");
  EXPECT_EQ(service_.Register(second, "other", "acc", "pw2"), texts::kAccountExists);
  EXPECT_EQ(second.Account(), std::nullopt);

  const auto record = store_.Load("acc");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->nickName, "弓手");
  EXPECT_NE(record->passwordHash.find("$argon2id$"), std::string::npos);
  EXPECT_TRUE(hasher_.Verify(record->passwordHash, "pw"));
}

// A wrong password and an unknown account get the same answer, so the reply does not reveal which
// accounts exist.
TEST_F(AccountServiceTest, LoginChecksThePassword) {
  Session reg, s;
  ASSERT_EQ(service_.Register(reg, "n", "acc", "secret"), texts::kRegistered);
  using Reply = std::pair<bool, std::string>;
  EXPECT_EQ(service_.Login(s, "acc", "wrong"), (Reply{false, texts::kWrongCredentials}));
  EXPECT_EQ(service_.Login(s, "nobody", "secret"), (Reply{false, texts::kWrongCredentials}));
  EXPECT_EQ(s.Account(), std::nullopt);
  EXPECT_EQ(service_.Login(s, "acc", "secret"), (Reply{true, texts::kLoggedIn}));
  EXPECT_EQ(s.Account(), "acc");
}

// The failures fall at 0, 10, 20, 30 and 40 s, and the loop leaves the clock at 50 s. The right
// password is refused there, and accepted at 100 s, which is 60 s after the fifth failure.
TEST_F(AccountServiceTest, FiveFailuresWithinAMinuteLockTheAccountForAMinute) {
  Session reg, s;
  ASSERT_EQ(service_.Register(reg, "n", "acc", "secret"), texts::kRegistered);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(service_.Login(s, "acc", "wrong").second, texts::kWrongCredentials);
    now_ += std::chrono::seconds(10);
  }
  EXPECT_EQ(service_.Login(s, "acc", "secret").second, texts::kTooManyAttempts);
  EXPECT_EQ(s.Account(), std::nullopt);
  EXPECT_EQ(service_.Login(s, "other", "x").second, texts::kWrongCredentials);  // per account

  now_ += std::chrono::seconds(50);  // a minute after the fifth failure
  EXPECT_EQ(service_.Login(s, "acc", "secret").second, texts::kLoggedIn);
}

// LoadData answers with empty bytes both without a login and when nothing is stored yet. An
// invalid upload changes nothing, whether or not an earlier save exists.
TEST_F(AccountServiceTest, SaveDataStoresOnlyAValidSaveOfALoggedInAccount) {
  Session anonymous, s;
  EXPECT_EQ(service_.SaveData(anonymous, kGoodSave), texts::kLoginFirst);
  EXPECT_TRUE(service_.LoadData(anonymous).empty());

  ASSERT_EQ(service_.Register(s, "n", "acc", "pw"), texts::kRegistered);
  EXPECT_TRUE(service_.LoadData(s).empty());
  EXPECT_EQ(service_.SaveData(s, {9, 9}), texts::kInvalidSave);
  EXPECT_TRUE(service_.LoadData(s).empty());

  EXPECT_EQ(service_.SaveData(s, kGoodSave), texts::kUploaded);
  EXPECT_EQ(service_.LoadData(s), kGoodSave);
  EXPECT_EQ(store_.Load("acc")->saveTime, 1700000000);
  EXPECT_EQ(service_.SaveData(s, {9, 9}), texts::kInvalidSave);
  EXPECT_EQ(service_.LoadData(s), kGoodSave);
}

// Covers an outage in the middle of a session: each call that needs the store answers busy, except
// LoadData, which has no text to return and gives empty bytes. The failed registration must not
// log its session in.
TEST_F(AccountServiceTest, AStoreThatIsDownGetsTheBusyText) {
  Session s;
  ASSERT_EQ(service_.Register(s, "n", "acc", "pw"), texts::kRegistered);
  store_.down = true;
  Session other;
  EXPECT_EQ(service_.Register(other, "n", "new", "pw"), texts::kBusy);
  EXPECT_EQ(other.Account(), std::nullopt);
  EXPECT_EQ(service_.Login(other, "acc", "pw"), (std::pair<bool, std::string>{false, texts::kBusy}));
  EXPECT_EQ(service_.SaveData(s, kGoodSave), texts::kBusy);
  EXPECT_TRUE(service_.LoadData(s).empty());

  store_.down = false;  // back: the failed upload stored nothing
  EXPECT_TRUE(service_.LoadData(s).empty());
  EXPECT_EQ(service_.Login(other, "acc", "pw").second, texts::kLoggedIn);
}

// The wrong attempt is the real password plus one letter, so logging either attempt would put the
// searched text in a line.
TEST_F(AccountServiceTest, NoPasswordReachesTheLogOrTheStore) {
  Session s;
  const std::string password = "Unique-Password-7731";
  ASSERT_EQ(service_.Register(s, "n", "acc", password), texts::kRegistered);
  (void)service_.Login(s, "acc", password);
  (void)service_.Login(s, "acc", password + "x");
  for (const std::string& line : log_) EXPECT_EQ(line.find(password), std::string::npos) << line;
  EXPECT_EQ(store_.Load("acc")->passwordHash.find(password), std::string::npos);
  // Without this check an empty log would let the loop above pass without testing anything.
  EXPECT_FALSE(log_.empty());
}

}  // namespace
}  // namespace idle_server

/*
 * Has the validator make a new game's save and then checks that it accepts exactly those bytes but
 * not damaged ones, also when several threads share one validator. Each test works in a fresh
 * directory that the fixture removes.
 */
#include "apps/idle_server/save_validator.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/fresh_test_dir.h"

namespace idle_server {
namespace {

// The validator's scratch folder, removed with the test's directory.
class SaveValidatorTest : public testing::Test {
 protected:
  ~SaveValidatorTest() override { std::filesystem::remove_all(dir_); }
  std::string Scratch() const { return (dir_ / "scratch").string(); }
  std::filesystem::path dir_ = idle_test::FreshTestDir("save_validator");
};

TEST_F(SaveValidatorTest, AcceptsAGameSaveAndRefusesEverythingElse) {
  SaveValidator validator(IDLE_TEST_ASSETS_DIR, Scratch());
  const std::vector<std::uint8_t> save = validator.NewGameSave();
  // The cases below take end() - 1, which needs a save that is not empty.
  ASSERT_FALSE(save.empty());
  EXPECT_TRUE(validator.IsValid(save));

  std::vector<std::uint8_t> longer = save;
  longer.push_back(0);
  // Nothing, a few stray bytes, one byte short, one byte too long, and the right length with wrong
  // content: neither a matching length nor a good beginning is enough.
  const std::vector<std::vector<std::uint8_t>> refused = {{},
                                                          {1, 2, 3},
                                                          std::vector<std::uint8_t>(save.begin(), save.end() - 1),
                                                          longer,
                                                          std::vector<std::uint8_t>(save.size(), 0xFF)};
  for (const auto& bytes : refused) EXPECT_FALSE(validator.IsValid(bytes)) << bytes.size();
}

TEST_F(SaveValidatorTest, ChecksFromSeveralThreadsAtOnce) {
  SaveValidator validator(IDLE_TEST_ASSETS_DIR, Scratch());
  const std::vector<std::uint8_t> save = validator.NewGameSave();
  // All four threads add to this, so it must be atomic.
  std::atomic<int> accepted{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 5; ++i) accepted += validator.IsValid(save) ? 1 : 0;
    });
  for (auto& t : threads) t.join();
  // 4 threads with 5 checks each; a single wrong refusal leaves it below 20.
  EXPECT_EQ(accepted, 20);
}

}  // namespace
}  // namespace idle_server

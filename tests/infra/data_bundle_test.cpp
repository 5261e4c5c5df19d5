/*
 * Covers the keyed value bundle and the pool it is recycled through. Values are stored with their
 * type, and reading a missing key or another type logs and falls back to the default. recovery
 * empties a bundle and, if it is shared, returns it to a static pool from which getDefaultBundle
 * serves later requests.
 */
#include "infra/data_bundle.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/debug.h"

namespace infra {
namespace {

// Empties the pool so that each case starts from a known state.
void DrainPool() {
  // Holds on to what it takes and never calls recovery, so the pool is empty when the loop ends.
  std::vector<std::shared_ptr<DataBundle>> taken;
  while (DataBundle::PoolCount() > 0) taken.push_back(DataBundle::getDefaultBundle());
}

TEST(DataBundle, KeepsTheFirstValueOfADuplicateKeyAndLogs) {
  engine::LogCapture log;
  DataBundle bundle;
  bundle.setValue("money", 1).setValue("money", 2);
  // The second setValue is rejected, not applied: 1 stays.
  EXPECT_EQ(bundle.getValue<int>("money", 0), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "重复的key值"));
}

TEST(DataBundle, MissingKeyGivesTheDefaultAndLogsTheKey) {
  engine::LogCapture log;
  DataBundle bundle;
  EXPECT_EQ(bundle.getValue<int>("gold", 7), 7);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(log.Lines()[0].text, "没有key值为：gold的相关内容");
}

TEST(DataBundle, ValueOfAnotherTypeIsAnErrorAndGivesTheDefault) {
  engine::LogCapture log;
  DataBundle bundle;
  bundle.setValue("name", "弓").setValue("rate", 1.5);
  // The text literal given to setValue is read back as a std::string.
  EXPECT_EQ(bundle.getValue<std::string>("name"), "弓");
  EXPECT_EQ(bundle.getValue<int>("rate", -1), -1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "rate"));
}

TEST(DataBundle, ClearDataRemovesEveryEntry) {
  DataBundle bundle;
  bundle.setValue("a", 1).setValue("b", std::string("x"));
  EXPECT_TRUE(bundle.haskey("b"));
  bundle.clearData();
  EXPECT_FALSE(bundle.haskey("a"));
  EXPECT_EQ(bundle.Count(), 0u);
}

TEST(DataBundle, RecoveryPoolsTheBundleOnceAndHandsItOutAgain) {
  DrainPool();
  auto fresh = DataBundle::getDefaultBundle();
  fresh->setValue("a", 1);
  DataBundle* const raw = fresh.get();
  fresh->recovery();
  fresh->recovery();  // a second return must not put it into the pool twice
  EXPECT_EQ(DataBundle::PoolCount(), 1u);
  fresh.reset();
  auto again = DataBundle::getDefaultBundle();
  EXPECT_EQ(again.get(), raw);
  EXPECT_FALSE(again->haskey("a"));
  // "again" still holds the pooled bundle, so this request needs a new object.
  EXPECT_NE(DataBundle::getDefaultBundle().get(), raw);
}

TEST(DataBundle, RecoveryOfAnUnsharedBundleOnlyClearsIt) {
  DrainPool();
  // A local object has no shared owner, so it can't be handed to the pool.
  DataBundle local;
  local.setValue("a", 1);
  local.recovery();
  EXPECT_EQ(local.Count(), 0u);
  EXPECT_EQ(DataBundle::PoolCount(), 0u);
}

}  // namespace
}  // namespace infra

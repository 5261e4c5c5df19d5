/*
 * Checks that the shipped tables have enough rows for the rules, and that a table one row short is
 * both logged as an error and thrown as a ConfigError with the same message.
 */
#include "game/core/battle_tables.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/resources/resources.h"
#include "game/data/config_error.h"

namespace game {
namespace {

TEST(BattleTables, ShippedTablesReachTheRulesLimits) {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  EXPECT_NO_THROW(BattleTables::Check());
}

TEST(BattleTables, AShortTableIsAContentError) {
  // Exactly the required number of rows is enough.
  EXPECT_NO_THROW(BattleTables::RequireRows("cfg_Level", 4000, 4000));
  engine::LogCapture log;
  try {
    BattleTables::RequireRows("cfg_Level", 3999, 4000);
    FAIL() << "no error";
  } catch (const ConfigError& e) {
    EXPECT_STREQ(e.what(), "cfg_Level: 3999 rows, the game needs 4000");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cfg_Level: 3999 rows, the game needs 4000"));
}

}  // namespace
}  // namespace game

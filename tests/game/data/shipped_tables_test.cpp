// The tables that ship with the game: every key the rules look up is present and the numbers
// stay inside the ranges the game's types hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/resources/resources.h"
#include "game/data/arrow_spend_config.h"
#include "game/data/arrow_spend_config_manager.h"
#include "game/data/config_error.h"
#include "game/data/level_config.h"
#include "game/data/level_config_manager.h"
#include "game/data/ta_config.h"
#include "game/data/ta_config_manager.h"

namespace game {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

class ShippedTables : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR); }
};

TEST_F(ShippedTables, ArrowCostTableHasEveryLevelWithGrowingAttackAndPrice) {
  const auto& map = ArrowSpendConfig::ConfigMap();
  EXPECT_EQ(map.size(), 999u);
  for (std::int32_t level = 1; level <= 999; ++level) {
    const ArrowSpendConfig& row = map.at(level);
    ASSERT_EQ(row.id, level);
    for (int k = 1; k <= 7; ++k) {
      SCOPED_TRACE(::testing::Message() << "level " << level << " kind " << k);
      EXPECT_GT(row.Atk(k), 0);
      EXPECT_GT(row.Num(k), 0);
      EXPECT_TRUE(row.Type(k) == 0 || row.Type(k) == 1 || row.Type(k) == 2);  // gold, diamonds, kill points
      if (level > 1) {
        const ArrowSpendConfig& before = map.at(level - 1);
        EXPECT_GT(row.Atk(k), before.Atk(k));
        EXPECT_GE(row.Num(k), before.Num(k));
        EXPECT_EQ(row.Type(k), before.Type(k));
      }
    }
    if (level <= 499) {
      EXPECT_LE(22LL * row.num1, kInt32Max);  // a pet level costs 22 plain-arrow prices
    }
  }
  EXPECT_EQ(map.at(1).type1, 0);  // the first arrow is paid in gold
  EXPECT_EQ(ArrowSpendConfig::Get(1000), nullptr);
  EXPECT_THROW((void)map.at(0), ConfigError);
}

TEST_F(ShippedTables, StageTableHasEveryStageWithGrowingHitPoints) {
  const auto& map = LevelConfig::ConfigMap();
  EXPECT_EQ(map.size(), 4000u);
  for (std::int32_t stage = 1; stage <= 4000; ++stage) {
    SCOPED_TRACE(stage);
    const LevelConfig& row = map.at(stage);
    ASSERT_EQ(row.id, stage);
    EXPECT_GT(row.hp, 0);
    EXPECT_GT(row.bosshp, row.hp);
    if (stage > 1) {
      EXPECT_GT(row.hp, map.at(stage - 1).hp);
    }
  }
  for (std::int32_t floor = 1; floor <= 100; ++floor)  // the tower's monsters: 20 x bosshp of row 10 x floor
    EXPECT_LE(20LL * map.at(10 * floor).bosshp, kInt32Max);
  EXPECT_EQ(LevelConfig::Get(999999), nullptr);
  EXPECT_THROW((void)map.at(4001), ConfigError);
}

TEST_F(ShippedTables, TowerTableLoads) {
  const auto& map = TaConfig::ConfigMap();
  EXPECT_EQ(map.size(), 100u);
  EXPECT_EQ(map.at(100).id, 100);
  EXPECT_EQ(&TaConfig::Manager(), &TaConfigManager::GetInstance());
}

}  // namespace
}  // namespace game

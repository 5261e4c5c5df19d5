#include "game/data/arrow_spend_lookup.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/arrow_spend_config_manager.h"
#include "table_fixture.h"

namespace game {
namespace {

// cfg_ArrowSpend with levels 1 and 2; kind k at level L has attack L * base * k.
std::string SpendTable(int base) {
  std::string text = "id";
  for (int k = 1; k <= ArrowSpendConfig::kKinds; ++k) {
    const std::string n = std::to_string(k);
    text.append(",atk").append(n).append(",type").append(n).append(",num").append(n);
  }
  for (int level = 1; level <= 2; ++level) {
    text.append("\n").append(std::to_string(level));
    for (int k = 1; k <= ArrowSpendConfig::kKinds; ++k)
      text.append(",").append(std::to_string(level * base * k)).append(",0,").append(std::to_string(k));
  }
  return text + "\n";
}

TEST(ArrowSpendLookup, FollowsTheLevelAndAReloadedTable) {
  testing::TableFolder folder;
  folder.Write(ArrowSpendConfigManager::kFileName, SpendTable(10));
  ArrowSpendConfigManager& table = ArrowSpendConfigManager::GetInstance();
  table.LoadConfig();  // the process-wide table may have been loaded from elsewhere
  EXPECT_EQ(LookupArrowSpend(1, 2).atk, 30);
  EXPECT_EQ(LookupArrowSpend(2, 2).atk, 60);
  EXPECT_EQ(LookupArrowSpend(2, 2).num, 3);

  folder.Write(ArrowSpendConfigManager::kFileName, SpendTable(100));
  table.LoadConfig();
  EXPECT_EQ(LookupArrowSpend(2, 2).atk, 600);
  EXPECT_EQ(LookupArrowSpend(3, 2).atk, 0);  // no such level: logged, all zero
  EXPECT_EQ(LookupArrowSpend(1, 0).atk, 100);
}

}  // namespace
}  // namespace game

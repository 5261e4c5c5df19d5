/*
 * Compares the row counts of two tables with the highest row the battle rules reach, and raises a
 * config error at the first one that is too short.
 */
#include "game/core/battle_tables.h"

#include <string>

#include "game/core/gq_rules.h"
#include "game/core/idle_arrow_data.h"
#include "game/data/arrow_spend_config.h"
#include "game/data/config_error.h"
#include "game/data/level_config.h"

namespace game {

void BattleTables::Check() {
  // Tower floor f reads stage row 10 x f, so this bound lets the single stage check below cover
  // the tower too. Raising the floor limit past it stops the build.
  static_assert(10 * GqRules::kMaxTowerFloor <= GqRules::kMaxStage, "tower floors read stage rows");
  RequireRows(LevelConfig::ConfigMap().TableName(), LevelConfig::ConfigMap().size(), GqRules::kMaxStage);
  RequireRows(ArrowSpendConfig::ConfigMap().TableName(), ArrowSpendConfig::ConfigMap().size(), IdleArrowData::kMaxLev);
}

void BattleTables::RequireRows(std::string_view table, std::size_t rows, std::size_t needed) {
  if (rows >= needed) return;
  ThrowConfigError(std::string(table) + ": " + std::to_string(rows) + " rows, the game needs " +
                   std::to_string(needed));
}

}  // namespace game

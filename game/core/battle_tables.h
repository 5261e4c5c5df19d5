#pragma once
// The tables the battle reads while it runs must reach as far as its rules go: cfg_Level every
// stage up to GqRules::kMaxStage (the tower's floors read rows 10 x floor, within it) and
// cfg_ArrowSpend every arrow level up to IdleArrowData::kMaxLev. Their keys already run 1, 2, ...
// without gaps (checked as they load), so the row count tells. Main thread.

#include <cstddef>
#include <string_view>

namespace game {

struct BattleTables {
  // Loads both tables; a short one is a content error (ConfigError, logged).
  static void Check();
  // `rows` rows reach `needed`; a ConfigError naming `table` when not.
  static void RequireRows(std::string_view table, std::size_t rows, std::size_t needed);
};

}  // namespace game

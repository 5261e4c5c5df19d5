#pragma once
// One row of the stage table "cfg_Level", keyed by stage number (layout: StageRow).
// Read once on first use; main thread.

#include <cstdint>

#include "game/data/config_map.h"
#include "game/data/stage_row.h"

namespace game {

class LevelConfigManager;

class LevelConfig : public StageRow {
 public:
  // The table (loaded on first use; a content error throws ConfigError), its rows, and the row
  // of `id` or null.
  [[nodiscard]] static LevelConfigManager& Manager();
  [[nodiscard]] static const game::ConfigMap<std::int32_t, LevelConfig>& ConfigMap();
  [[nodiscard]] static const LevelConfig* Get(std::int32_t id);
};

}  // namespace game

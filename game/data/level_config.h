#pragma once
// One row of the stage table "cfg_Level", keyed by stage number: an idle monster's hit points,
// the base hit points of a challenge and tower monster, and a boss count that no rule reads.
// Read once on first use; main thread.

#include <cstdint>

#include "game/data/config_map.h"
#include "game/data/game_config.h"

namespace game {

class LevelConfigManager;

class LevelConfig : public IGameConfig {
 public:
  std::int32_t id = 0;
  std::int32_t hp = 0;
  std::int32_t bosshp = 0;
  std::int32_t bossnum = 0;

  void ParseRow(const RowData& rd) override;

  // The table (loaded on first use; a content error throws ConfigError), its rows, and the row
  // of `id` or null.
  [[nodiscard]] static LevelConfigManager& Manager();
  [[nodiscard]] static const game::ConfigMap<std::int32_t, LevelConfig>& ConfigMap();
  [[nodiscard]] static const LevelConfig* Get(std::int32_t id);
};

}  // namespace game

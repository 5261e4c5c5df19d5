#pragma once
// One row of the tower table "cfg_Ta" (the stage table's layout); nothing in the game loads it.
// Read once on first use; main thread.

#include <cstdint>

#include "game/data/config_map.h"
#include "game/data/game_config.h"

namespace game {

class TaConfigManager;

class TaConfig : public IGameConfig {
 public:
  std::int32_t id = 0;
  std::int32_t hp = 0;
  std::int32_t bosshp = 0;
  std::int32_t bossnum = 0;

  void ParseRow(const RowData& rd) override;

  // The table (loaded on first use; a content error throws ConfigError), its rows, and the row
  // of `id` or null.
  [[nodiscard]] static TaConfigManager& Manager();
  [[nodiscard]] static const game::ConfigMap<std::int32_t, TaConfig>& ConfigMap();
  [[nodiscard]] static const TaConfig* Get(std::int32_t id);
};

}  // namespace game

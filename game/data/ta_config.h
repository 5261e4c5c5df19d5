#pragma once
// One row of the tower table "cfg_Ta" (the stage table's layout); nothing in the game loads it.

#include <cstdint>

#include "game/data/config_map.h"
#include "game/data/stage_row.h"

namespace game {

class TaConfigManager;

class TaConfig : public StageRow {
 public:
  // The table (loaded on first use; a content error throws ConfigError), its rows, and the row
  // of `id` or null.
  [[nodiscard]] static TaConfigManager& Manager();
  [[nodiscard]] static const game::ConfigMap<std::int32_t, TaConfig>& ConfigMap();
  [[nodiscard]] static const TaConfig* Get(std::int32_t id);
};

}  // namespace game

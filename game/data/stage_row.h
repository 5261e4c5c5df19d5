#pragma once
// The row layout that the stage table "cfg_Level" and the tower table "cfg_Ta" share: key,
// an idle monster's hit points, the base hit points of a challenge and tower monster, and a
// boss count that no rule reads.

#include <cstdint>

#include "game/data/game_config.h"

namespace game {

class StageRow : public IGameConfig {
 public:
  std::int32_t id = 0;
  std::int32_t hp = 0;
  std::int32_t bosshp = 0;
  std::int32_t bossnum = 0;

  void ParseRow(const RowData& rd) override;
};

}  // namespace game

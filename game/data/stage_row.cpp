#include "game/data/stage_row.h"

namespace game {

void StageRow::ParseRow(const RowData& rd) {
  id = rd.GetInt32(0);
  hp = rd.GetInt32(1);
  bosshp = rd.GetInt32(2);
  bossnum = rd.GetInt32(3);
}

}  // namespace game

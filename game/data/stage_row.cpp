/*
 * Fills the row from cells 0 to 3; only the id may be negative.
 */
#include "game/data/stage_row.h"

namespace game {

void StageRow::ParseRow(const RowData& rd) {
  id = rd.GetInt32(0);
  hp = rd.GetCount(1);
  bosshp = rd.GetCount(2);
  bossnum = rd.GetCount(3);
}

}  // namespace game

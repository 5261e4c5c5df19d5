#pragma once
// A table record that reads its columns from one row (by position).

#include "game/data/row_data.h"

namespace game {

class IGameConfig {
 public:
  virtual ~IGameConfig() = default;
  virtual void ParseRow(const RowData& rd) = 0;
};

}  // namespace game

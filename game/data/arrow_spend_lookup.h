#pragma once
// One arrow kind's cell group of the arrow cost table at one level, as the battle reads it.

#include <cstdint>

namespace game {

struct ArrowSpendCell {
  std::int32_t atk = 0;
  std::int32_t type = 0;  // an IdleResType value
  std::int32_t num = 0;
};

// The row of level `level` for arrow position `arrowIndex` (0 to 6). A level the table lacks is
// a content error: it is logged and gives an all-zero cell.
[[nodiscard]] ArrowSpendCell LookupArrowSpend(std::int32_t level, std::int32_t arrowIndex);

}  // namespace game

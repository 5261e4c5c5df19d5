#pragma once
// The price and base attack of one arrow kind at one level, read from the arrow cost table.

#include <cstdint>

namespace game {

struct ArrowConfigData {
  std::int32_t m_lev = 0;   // never filled
  std::int32_t m_type = 0;  // an IdleResType value: the resource that pays the next level
  std::int32_t m_num = 0;   // the price
  std::int32_t m_atk = 0;   // the arrow's base attack at that level
};

}  // namespace game

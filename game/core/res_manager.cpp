/*
 * Adds to one of two counters, stopping at the integer limits instead of wrapping.
 */
#include "game/core/res_manager.h"

#include "game/vocabulary/idle_math.h"

namespace game {

void ResManager::AddRes(ResType type, std::int32_t num) {
  if (type == ResType::Money) {
    m_curMoney = SaturatingAdd(m_curMoney, num);
  } else {
    m_curWood = SaturatingAdd(m_curWood, num);
  }
}

}  // namespace game

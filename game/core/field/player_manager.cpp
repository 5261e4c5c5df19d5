/*
 * Accumulates experience into levels and formats the progress for display.
 */
#include "game/core/field/player_manager.h"

#include "game/vocabulary/number_format.h"

namespace game {

float PlayerManager::GetTarExp() const { return 20.0f + 20.0f * m_lev; }

void PlayerManager::AddExp(float value) {
  const float target = GetTarExp();
  m_curExp += value;
  // At level 0 with 15 experience, adding 10 gives 25 > 20, leaving 5 at level 1; exactly 20 does
  // not level up.
  if (m_curExp > target) {
    m_curExp -= target;
    m_lev += 1.0f;
  }
}

std::string PlayerManager::GetLevStr() const {
  return FormatNumber(m_lev) + "(" + FormatNumber(m_curExp) + "/" + FormatNumber(GetTarExp()) + ")";
}

}  // namespace game

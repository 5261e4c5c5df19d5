#pragma once
// One rune design: name, quality, the attribute it feeds and its value at rune level 1.
// Authored content; the game never changes it.

#include <cstdint>
#include <string>

#include "game/vocabulary/idle_types.h"

namespace game {

struct IdleFwConfigData {
  std::string m_name;
  FwQuality m_qua = FwQuality::D;
  insType m_type = insType::Atk;  // Atk, Bj, BjVal or FinAtk
  std::int32_t m_id = 0;          // unique in the catalogue
  std::int32_t value = 0;         // value at rune level 1
  // Present in the record; not read by the game.
  std::int32_t m_arrowId = -1;
  std::int32_t m_arrowIdx = -1;
  std::int32_t m_lv = 1;
};

}  // namespace game

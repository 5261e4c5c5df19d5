#pragma once
// Test helper: the stage manager's state, timers and tower floor, writable, to set a field up
// directly (the game changes them through its operations).

#include <cstdint>

#include "game/core/idle_gq_manager.h"

namespace game {

struct IdleGqManagerTestAccess {
  static GqState& State(IdleGqManager& g) { return g.m_state; }
  static float& ChalegeTimer(IdleGqManager& g) { return g.m_chalegeTimer; }
  static float& Timer(IdleGqManager& g) { return g.m_timer; }
  static std::int32_t& MaxTalv(IdleGqManager& g) { return g.m_maxTalv; }
  static bool& IsGet(IdleGqManager& g) { return g.m_isGet; }
  static std::int32_t& CurMonsterId(IdleGqManager& g) { return g.m_curMonsterId; }
  static std::int32_t& NextMonsterId(IdleGqManager& g) { return g.m_nextMonsterId; }
};

}  // namespace game

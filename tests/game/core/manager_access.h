#pragma once
// Test and benchmark helper: the game manager's stage, minutes away, shot counter and save
// path, writable, to set a game state up directly (the game changes them through its
// operations).

#include <cstdint>
#include <string>

#include "game/core/idle_manager.h"

namespace game {

struct IdleManagerTestAccess {
  static std::int32_t& GqId(IdleManager& m) { return m.m_GqId; }
  static std::int32_t& Minutes(IdleManager& m) { return m.m_minutes; }
  static std::int32_t& SkillIdx(IdleManager& m) { return m.m_skillidx; }
  static std::string& Path(IdleManager& m) { return m.path; }
};

}  // namespace game

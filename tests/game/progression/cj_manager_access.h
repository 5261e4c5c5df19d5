#pragma once
// Test and benchmark helper: the achievement manager's progress, writable, to set a game state
// up directly (the game changes it through the manager's operations).

#include <array>
#include <cstdint>
#include <vector>

#include "game/progression/idle_cj_manager.h"

namespace game {

struct IdleCjManagerTestAccess {
  static std::vector<IdleCjConfigData>& CjData(IdleCjManager& c) { return c.m_cjData; }
  static std::int32_t& DailyNum(IdleCjManager& c) { return c.m_dailyNum; }
  static bool& IsPingLun(IdleCjManager& c) { return c.m_isPingLun; }
  static std::array<bool, IdleCjManager::kDailyDays>& DailyIsGet(IdleCjManager& c) { return c.m_dailyIsGet; }
};

}  // namespace game

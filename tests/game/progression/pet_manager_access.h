#pragma once
// Test and benchmark helper: the pet roster, the skill books and the hatch counter, writable,
// to set a game state up directly (the game changes them through the manager's operations).

#include <cstdint>
#include <vector>

#include "game/progression/idle_pet_manager.h"

namespace game {

struct IdlePetManagerTestAccess {
  static std::vector<IdlePetData>& PetData(IdlePetManager& p) { return p.m_petData; }
  static std::vector<IdlePetSkillData>& PetSkill(IdlePetManager& p) { return p.m_petSkill; }
  static std::int32_t& PetNum(IdlePetManager& p) { return p.m_PetNum; }
};

}  // namespace game

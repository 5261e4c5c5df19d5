/*
 * Computes stage and challenge numbers from fixed formulas and tables, keeping no state between
 * calls. The three pet challenge lookups share the levels 1 to 4 and must be changed together,
 * since the refusal texts repeat the stage numbers as words.
 */
#include "game/core/gq_rules.h"

#include <cmath>

#include "game/vocabulary/idle_math.h"

namespace game {

// Stage 10 gives 22 (10^1.35 is about 22.39).
std::int32_t GqRules::MonsterMoney(std::int32_t n) { return TruncToInt32(std::pow(static_cast<float>(n), 1.35f)); }

float GqRules::ChallengeHpFactor(std::int32_t stage) {
  if (stage <= 10) return 0.6f;
  if (stage <= 20) return 0.7f;
  if (stage <= 30) return 0.85f;
  if (stage <= 40) return 0.9f;
  return 1.0f;
}

// Compares before adding, so a stage already past the cap comes back as 4000: 3998 gives 3999, and
// 3999 gives 4000.
std::int32_t GqRules::NextStage(std::int32_t stage) { return stage >= kMaxStage - 1 ? kMaxStage : stage + 1; }

std::int32_t GqRules::NextTowerFloor(std::int32_t floor) {
  return floor + 1 < kMaxTowerFloor ? floor + 1 : kMaxTowerFloor;
}

std::int32_t GqRules::PetChallengeStage(std::int32_t num) {
  switch (num) {
    case 1: return 100;
    case 2: return 120;
    case 3: return 160;
    case 4: return 200;
    default: return 0;
  }
}

std::string_view GqRules::PetChallengeLockedText(std::int32_t num) {
  switch (num) {
    case 1: return "通过第100关解锁挑战!";
    case 2: return "通过第120关解锁挑战!";
    case 3: return "通过第160关解锁挑战!";
    case 4: return "通过第200关解锁挑战!";
    default: return "";
  }
}

float GqRules::PetChallengeBossHp(std::int32_t num) {
  switch (num) {
    case 1: return 800000.0f;
    case 2: return 3000000.0f;
    case 3: return 7000000.0f;
    case 4: return 13000000.0f;
    default: return 0.0f;
  }
}

}  // namespace game

/*
 * Decides when to leave stage challenges for the tower or the pet forest, and starts them. The
 * last stage won gives a damage estimate, which is compared with the hit points each side
 * challenge needs; the tower has priority. Starting one can take two steps, as a running challenge
 * is given up first and the new one begins once the field is idle.
 */
#include "apps/idle_sim/side_challenges.h"

#include "game/core/gq_rules.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/data/level_config.h"
#include "game/progression/tower_rules.h"

namespace idle_sim {

using game::GqRules;
using game::GqState;
using game::IdleResType;

double SideChallenges::ShownDamage() {
  const std::int32_t won = game::IdleManager::GetInstance().GetGqId() - 1;
  if (won < 1) return 0.0;
  // The estimate is worked out again only when the last won stage changes.
  if (won == m_shownFor) return m_shown;
  const game::LevelConfig* row = game::LevelConfig::ConfigMap().find(won);
  if (row == nullptr) return 0.0;
  m_shownFor = won;
  m_shown =
      static_cast<double>(GqRules::kWaveSize) * static_cast<double>(row->bosshp) * GqRules::ChallengeHpFactor(won);
  return m_shown;
}

bool SideChallenges::TowerDue(const game::IdleGqManager& field, double damage) {
  if (game::IdleManager::GetInstance().GetGqId() < game::TowerRules::kTowerStage) return false;
  if (!game::IdleResManager::GetInstance().HasEncough(IdleResType::Key2, 1)) return false;
  if (field.GetMaxTalv() >= GqRules::kMaxTowerFloor) return false;
  // The table row is ten times the highest floor: a value of 7 reads row 70.
  const game::LevelConfig* row = game::LevelConfig::ConfigMap().find(10 * field.GetMaxTalv());
  if (row == nullptr) return false;
  const double floorHp = GqRules::kTowerSize * 20.0 * static_cast<double>(row->bosshp);
  // With a shown damage of 1000, the floor may need at most 800.
  return floorHp <= kMargin * damage;
}

std::int32_t SideChallenges::ForestLevel(double damage) {
  const std::int32_t stage = game::IdleManager::GetInstance().GetGqId();
  const double keys = game::IdleResManager::GetInstance().GetCostNum(IdleResType::Key1);
  // The highest level that is open, affordable and winnable: it pays the better books.
  for (std::int32_t num = 4; num >= 1; --num) {
    if (stage < GqRules::PetChallengeStage(num) || keys < num) continue;
    if (GqRules::PetChallengeBossHp(num) <= kMargin * damage) return num;
  }
  return 0;
}

bool SideChallenges::Step(game::IdleGqManager& field) {
  const double damage = ShownDamage();
  const bool tower = TowerDue(field, damage);
  const std::int32_t forest = tower ? 0 : ForestLevel(damage);
  if (!tower && forest == 0) return false;
  if (field.GetState() == GqState::Challge) {
    field.OnClickChallenge();  // a press during the challenge gives it up
    return true;
  }
  // In other states nothing is touched, and the decision is made afresh next step.
  if (field.GetState() != GqState::Idle) return false;
  if (tower) {
    if (game::TowerRules::StartTa()) ++m_towers;
  } else {
    field.ChallengePetData(forest);
    ++m_forests;
  }
  return true;
}

}  // namespace idle_sim

/*
 * Plays the pet, achievement and gift side of the simulated player, one decision step at a time.
 * Each step first claims what is due and only then turns to the pets, so whatever the claims add
 * to the wallet can be spent in the same step. Pet choice comes before levelling, teaching and
 * refining, because those three act on the pet that is in battle at that moment. Counters kept
 * here go up only when a rule call reports success or a flag shows it, and the report joins them
 * with figures read from the game's managers.
 */
#include "apps/idle_sim/pet_cj_play.h"

#include <algorithm>

#include "game/core/gq_rules.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/cj_rules.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "game/progression/pet_rules.h"
#include "game/progression/tower_rules.h"

namespace idle_sim {
namespace {

using game::IdlePetData;
using game::IdlePetQuality;
using game::IdleResType;

// Expected damage per second of a pet, up to a common factor.
double Power(IdlePetData pet) {
  // The critical chance is capped at 100 and weighs the extra damage of a critical hit. With
  // attack 100, chance 20 and a critical value of 150, a hit averages 100 * (1 + 0.2 * 0.5) = 110.
  const double crit =
      std::min(100.0, static_cast<double>(pet.GetBj()) + (pet.m_type == game::PetType::FeiLong ? 30 : 0));
  double hit = pet.GetAtk() * (1.0 + crit / 100.0 * (pet.GetBjVal() / 100.0 - 1.0));
  if (pet.m_type == game::PetType::ChouLong) hit *= 1.4;
  const double shots = pet.m_type == game::PetType::ShuangHua ? 2.0 : 1.0;
  return hit * shots * pet.GetSpeed();
}

}  // namespace

void PetCjPlay::Step() {
  // Runs on the first step after construction or BeginSession, which clears the flag.
  if (!m_flagsSet) {
    // New Normal and JingLiang pets become essence at once.
    game::IdlePetManager::GetInstance().SetAutoFen(IdlePetQuality::Normal, true);
    game::IdlePetManager::GetInstance().SetAutoFen(IdlePetQuality::JingLiang, true);
    m_flagsSet = true;
  }
  ClaimAchievements();
  ClaimDaily();
  ClaimTowerReward();
  DeployStrongest();
  LevelPet();
  LearnSkills();
  Refine();
}

void PetCjPlay::ClaimAchievements() {
  game::IdleCjManager& cj = game::IdleCjManager::GetInstance();
  for (std::size_t i = 0; i < cj.GetCjData().size(); ++i) {
    // The tier count bounds the claims for one achievement, and a refused claim ends them early,
    // so an entry that stays claimable cannot loop forever.
    for (int k = 0; k < game::IdleCjConfigData::kTierCount && cj.GetCjData()[i].isCanGet(); ++k) {
      if (!game::CjRules::GetReward(cj.GetCjData()[i].m_id)) break;
    }
  }
}

void PetCjPlay::ClaimDaily() {
  if (game::IdleCjManager::GetInstance().IsGetCurDaily()) return;
  game::DailyRules::GetDoubleDailyReward();
  // The flag was clear on entry, so finding it set here means this call made the claim; a call
  // that changed nothing is not counted and is tried again next step.
  if (game::IdleCjManager::GetInstance().IsGetCurDaily()) ++m_daily;
}

void PetCjPlay::ClaimTowerReward() {
  const game::IdleGqManager* field = game::IdleGqManager::Find();
  if (field == nullptr || field->IsGetTowerReward()) return;
  if (game::IdleManager::GetInstance().GetGqId() < game::TowerRules::kTowerStage) return;
  if (game::TowerRules::GetReward()) ++m_towerRewards;
}

void PetCjPlay::DeployStrongest() {
  game::IdlePetManager& roster = game::IdlePetManager::GetInstance();
  const std::int32_t current = roster.GetBattlePetIdx();
  if (current < 0) return;
  // Pets are compared as they are: the battle pet stays unless another is clearly stronger at
  // its own level (a switch gives up the levels paid into the battle pet).
  std::int32_t best = current;
  // The margin applies only to the current pet. If its power is 100, the bar is 125: a pet at 120
  // is passed over, one at 130 is taken, and after that 131 is enough to replace it. The strict
  // comparison keeps the earlier pet on a tie.
  double bestPower = kSwitchMargin * Power(roster.GetAllPets()[static_cast<std::size_t>(current)]);
  for (std::size_t i = 0; i < roster.GetAllPets().size(); ++i) {
    const double p = Power(roster.GetAllPets()[i]);
    if (p > bestPower) {
      best = static_cast<std::int32_t>(i);
      bestPower = p;
    }
  }
  if (best != current) {
    std::int32_t selection = best;
    game::PetRules::ChuZhanBattle(selection);
  }
  // Keep the roster small: break down the YouXiu pets that do not fight.
  if (roster.GetAllPets().size() > 20) roster.FenJieByType(IdlePetQuality::YouXiu);
}

void PetCjPlay::LevelPet() {
  game::IdlePetManager& roster = game::IdlePetManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  for (int n = 0; n < kMaxLevelUpsPerStep; ++n) {
    const IdlePetData* pet = roster.GetBattlePet();
    if (pet == nullptr || pet->IsMaxLv()) return;
    // Gold is read anew for every level, so the limit follows the wallet. With 1000 gold a level
    // may cost up to 200; if that leaves 800, the next may cost up to 160.
    if (pet->GetlvNum() > kPetGoldShare * wallet.GetCostNum(IdleResType::Money)) return;
    if (!game::PetRules::UpLv(roster.GetBattlePetIdx())) return;
    ++m_levelUps;
  }
}

void PetCjPlay::LearnSkills() {
  game::IdlePetManager& roster = game::IdlePetManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  const IdlePetData* pet = roster.GetBattlePet();
  if (pet == nullptr || !pet->CanUnlock()) return;  // only into an empty slot's chance
  // The best book owned: highest quality first.
  std::int32_t best = -1;
  for (std::size_t i = 0; i < roster.GetAllPetSkill().size(); ++i) {
    const game::IdlePetSkillData& book = roster.GetAllPetSkill()[i];
    if (book.m_num <= 0) continue;
    // On equal quality the first book found stays. Only this one book is considered below: if it
    // is too dear, no cheaper one is tried.
    if (best < 0 || book.m_qua > roster.GetAllPetSkill()[static_cast<std::size_t>(best)].m_qua)
      best = static_cast<std::int32_t>(i);
  }
  if (best < 0) return;
  const std::int32_t price = roster.GetAllPetSkill()[static_cast<std::size_t>(best)].GetNeedDiamonds();
  if (wallet.GetCostNum(IdleResType::Diamon) < price + kDiamondReserve) return;
  if (game::PetRules::LearnSkill(best)) ++m_learned;
}

void PetCjPlay::Refine() {
  game::IdlePetManager& roster = game::IdlePetManager::GetInstance();
  const IdlePetData* pet = roster.GetBattlePet();
  if (pet == nullptr) return;
  // The midpoint is a whole number: a range of 10 to 15 gives 12, so a growth of 12 is left alone
  // and 11 is refined. One refinement at most is made per step.
  const std::int32_t middle = (pet->GetCjZjMin() + pet->GetCjZjMax()) / 2;
  if (pet->m_cj >= middle) return;
  if (!game::IdleResManager::GetInstance().HasEncough(IdleResType::JingHua, pet->GetRefresNum())) return;
  if (game::PetRules::RefreshCj(roster.GetBattlePetIdx())) ++m_refines;
}

PetCjPlay::Report PetCjPlay::TakeReport() const {
  Report r;
  game::IdlePetManager& roster = game::IdlePetManager::GetInstance();
  r.pets = static_cast<std::int64_t>(roster.GetAllPets().size());
  for (const IdlePetData& pet : roster.GetAllPets()) {
    const int q = static_cast<int>(pet.m_quality);
    // Qualities 1 to 5 go to slots 0 to 4. A pet outside that range still counts in the roster
    // size.
    if (q >= 1 && q <= 5) ++r.petsByQuality[static_cast<std::size_t>(q - 1)];
  }
  // Without a battle pet these fields keep their zeros.
  if (const IdlePetData* battle = roster.GetBattlePet()) {
    r.battleQuality = static_cast<std::int32_t>(battle->m_quality);
    r.battleType = static_cast<std::int32_t>(battle->m_type);
    r.battleLevel = battle->m_lv;
    for (std::int32_t s : battle->m_skills) r.battleSkills += s > 0 ? 1 : 0;
  }
  r.petsCreated = roster.GetPetNum();
  r.petLevelUps = m_levelUps;
  r.skillsLearned = m_learned;
  r.refines = m_refines;
  for (const game::IdleCjConfigData& c : game::IdleCjManager::GetInstance().GetCjData()) {
    for (bool got : c.m_isGet) r.achievementTiersClaimed += got ? 1 : 0;
  }
  r.dailyClaims = m_daily;
  r.towerRewards = m_towerRewards;
  return r;
}

}  // namespace idle_sim

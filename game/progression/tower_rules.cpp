/*
 * Starts a tower run for one key and pays out the tower's diamond reward. Both operations need the
 * stage field to exist and stage 80 to be reached, and test everything that can refuse before they
 * touch the wallet. The field holds the run state and the reward mark.
 */
#include "game/progression/tower_rules.h"

#include <string>

#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/grant_gate.h"

namespace game {
namespace {

// Returns false so that a failed check can show its toast and leave the caller in one statement.
bool Refuse(const char* text) {
  IdleManager::GetInstance().ShowMsg(text, IdleColor::Red());
  return false;
}

}  // namespace

bool TowerRules::StartTa() {
  IdleGqManager* field = IdleGqManager::Find();
  if (field == nullptr) return false;
  if (IdleManager::GetInstance().GetGqId() < kTowerStage) return Refuse("通过第80关解锁挑战!");
  if (field->GetState() == GqState::QianTA) return Refuse("正在挑战！");
  IdleResManager& wallet = IdleResManager::GetInstance();
  // The key is checked last, so a player who is below stage 80 or already in a run sees that
  // reason and not the missing key.
  if (!wallet.HasEncough(IdleResType::Key2, 1)) return Refuse("塔之匙不足！");
  wallet.SpendCostItem(IdleResType::Key2, 1);
  field->ChallengeTaGQ();
  return true;
}

bool TowerRules::GetReward() {
  IdleGqManager* field = IdleGqManager::Find();
  if (field == nullptr) return false;
  IdleManager& game = IdleManager::GetInstance();
  if (game.GetGqId() < kTowerStage) return Refuse("通过第80关领取!");
  if (field->IsGetTowerReward()) return Refuse("已领取");
  if (!WalletAcceptsGrants(IdleResType::Diamon)) return false;
  // The best floor sets the amount: a GetMaxTalv() of 12 gives 12 * 100 = 1200 diamonds.
  const std::int32_t diamonds = field->GetMaxTalv() * kDiamondsPerFloor;
  IdleResManager::GetInstance().AddCostItem(IdleResType::Diamon, diamonds);
  game.ShowMsg("获得钻石*" + std::to_string(diamonds), IdleColor::Red());
  field->MarkTowerRewardTaken();
  // Saving comes last so that the added diamonds and the taken mark go into the same save.
  game.SaveByBin();
  return true;
}

}  // namespace game

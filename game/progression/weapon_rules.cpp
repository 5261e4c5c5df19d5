/*
 * Raises a weapon by one level in exchange for kill points. The weapon comes from
 * IdleWeaponManager and computes its own cost and top level, while IdleResManager holds the
 * points.
 */
#include "game/progression/weapon_rules.h"

#include "engine/core/debug.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/idle_weapon_manager.h"

namespace game {

bool WeaponRules::ClickLvUp(std::int32_t idx) {
  WeaponConfigData* weapon = IdleWeaponManager::GetInstance().GetWeaponDataByIdx(idx);
  if (weapon == nullptr) {
    engine::Debug::LogError("ClickLvUp: no weapon " + std::to_string(idx));
    return false;
  }
  IdleManager& manager = IdleManager::GetInstance();
  // The top level is tested before the cost because GetNeedNum still gives a price there: 201000
  // for a formula kind at level 100.
  if (weapon->IsMaxLv()) {
    manager.ShowMsg(kTopLevel, IdleColor::Red());
    return false;
  }
  IdleResManager& wallet = IdleResManager::GetInstance();
  // Dropping the fraction means 4999.9 held points do not pay a cost of 5000.
  const std::int32_t killPoints = TruncToInt32(wallet.GetCostNum(IdleResType::KillNum));
  // The cost is read before LvUp, since it depends on the current level and would otherwise be the
  // price of the following one.
  const std::int32_t need = weapon->GetNeedNum();
  if (killPoints < need) {
    manager.ShowMsg(kTooFewKillPoints, IdleColor::Red());
    return false;
  }
  wallet.SpendCostItem(IdleResType::KillNum, need);
  weapon->LvUp();
  return true;
}

}  // namespace game

/*
 * Decides which arrow or key a reached stage or a purchase gives; IdleManager then holds the
 * unlock and IdleResManager the key.
 */
#include "game/core/idle_condition_manager.h"

#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"

namespace game {

// Matches exact stages only: 20 gives 幸运箭 but 21 gives NONE, so a jump past a milestone would miss
// its unlock.
ArrowType IdleConditionManager::MilestoneArrow(std::int32_t stage) {
  switch (stage) {
    case 10: return ArrowType::伤害箭;
    case 20: return ArrowType::幸运箭;
    case 50: return ArrowType::无尽刃;
    case 80: return ArrowType::炼金箭;
    case 120: return ArrowType::其他箭;
    default: return ArrowType::NONE;
  }
}

void IdleConditionManager::ChangeGq() {
  IdleManager& manager = IdleManager::GetInstance();
  // Reads the stage from the manager, so the stage must already be raised when this runs.
  const ArrowType unlock = MilestoneArrow(manager.GetGqId());
  if (unlock != ArrowType::NONE) manager.UnlockArrow(unlock);
}

void IdleConditionManager::BuyItem(ShopType shop) {
  IdleResManager& wallet = IdleResManager::GetInstance();
  IdleManager& manager = IdleManager::GetInstance();
  switch (shop) {
    case ShopType::Key1: wallet.AddCostItem(IdleResType::Key1, 1); break;
    case ShopType::Key2: wallet.AddCostItem(IdleResType::Key2, 1); break;
    case ShopType::Key3: wallet.AddCostItem(IdleResType::Key3, 1); break;
    case ShopType::箭矢2: manager.UnlockArrow(ArrowType::伤害箭); break;
    case ShopType::箭矢3: manager.UnlockArrow(ArrowType::幸运箭); break;
    case ShopType::箭矢4: manager.UnlockArrow(ArrowType::无尽刃); break;
    case ShopType::箭矢5: manager.UnlockArrow(ArrowType::炼金箭); break;
    // 钻石箭 has no stage in MilestoneArrow; here it comes from the shop alone.
    case ShopType::箭矢6: manager.UnlockArrow(ArrowType::钻石箭); break;
    case ShopType::箭矢7: manager.UnlockArrow(ArrowType::其他箭); break;
    default: break;
  }
}

}  // namespace game

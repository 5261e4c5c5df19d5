#pragma once
// Turns stage milestones and shop purchases into arrow unlocks and keys.
// Per-scene singleton without state; main thread.

#include <cstdint>

#include "game/vocabulary/idle_types.h"
#include "infra/singleton_behavior.h"

namespace game {

class IdleConditionManager
    : public engine::Behaviour<IdleConditionManager, infra::SingletonBehavior<IdleConditionManager>> {
 public:
  // Right after the stage number rose: stages 10, 20, 50, 80 and 120 unlock arrow kinds 1, 2,
  // 3, 4 and 6.
  void ChangeGq();
  // Delivers a bought shop item: a key through the wallet, or an arrow unlock.
  void BuyItem(ShopType shop);

  // The arrow kind that reaching `stage` unlocks, or NONE.
  [[nodiscard]] static ArrowType MilestoneArrow(std::int32_t stage);
};

}  // namespace game

#pragma once
// The sink of the achievement counters the battle core feeds (shots, kills, gold, clicks, ads
// watched), so that it reports them without including the achievement manager. A replaceable
// function that the session layer plugs in (tests may too); by default nothing is counted.
// Main thread only.

#include <cstdint>
#include <functional>

#include "game/core/link_slot.h"
#include "game/vocabulary/idle_types.h"

namespace game {

struct BattleCjLink : LinkSlot<BattleCjLink> {
  // Adds `num` to every achievement counting `type`.
  std::function<void(IdleCjType type, std::int32_t num)> addCjNum;

  void AddCjNum(IdleCjType type, std::int32_t num) const;
};

}  // namespace game

/*
 * Fires one projectile for each usable arrow kind in random order and pays the gold and diamond
 * bonuses as it goes. IdleManager supplies the kinds and the fan angle, BulletFan spreads the
 * slots, and the turns are cached per slot.
 */
#include "game/core/idle_bullet_creator_config.h"

#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "game/core/bullet_fan.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/core/battle_cj_link.h"
#include "game/vocabulary/idle_types.h"

namespace game {

void IdleBulletCreatorConfig::CreateBulletByIdx(std::int32_t idx, engine::Vector3 pos, engine::Quaternion rotat) {
  PlayShot();
  IdleManager& manager = IdleManager::GetInstance();
  std::vector<std::int32_t> list = std::move(m_spareList);  // a shot inside a shot gets its own
  manager.GetCanUseArrow(list);
  const int n = static_cast<int>(list.size());
  // Runs before the empty check, so the entry's angle steps even when no arrow is usable.
  StepEntry(idx, rotat);
  if (n == 0) {
    m_spareList = std::move(list);
    return;
  }
  ++m_volleys;
  const float s = manager.GetArrowRotate();
  const BattleCjLink& cj = BattleCjLink::Get();
  for (int slot = 0; slot < n; ++slot) {
    // Each drawn kind is erased below, so three kinds are drawn from 3, 2 and then 1 entries and
    // none repeats. The fan uses n, which stays at 3.
    const int c = engine::Random::Range(0, static_cast<int>(list.size()));
    const std::int32_t k = list[static_cast<std::size_t>(c)];
    cj.AddCjNum(IdleCjType::发射箭矢, 1);
    const engine::Quaternion rot = rotat * FanTurn(static_cast<std::size_t>(slot), BulletFan::Angle(n, s, slot));
    MakeProjectile(static_cast<std::size_t>(k), pos, rot);
    if (k == static_cast<std::int32_t>(ArrowType::炼金箭)) {
      if (engine::Random::Range(0, 100) >= kBonusRollFrom)
        IdleResManager::GetInstance().AddCostItem(IdleResType::Money, kAlchemyGold);
    } else if (k == static_cast<std::int32_t>(ArrowType::钻石箭)) {
      if (engine::Random::Range(0, 100) >= kBonusRollFrom)
        IdleResManager::GetInstance().AddCostItem(IdleResType::Diamon, 1);
    }
    list.erase(list.begin() + c);
  }
  m_spareList = std::move(list);
}

engine::Quaternion IdleBulletCreatorConfig::FanTurn(std::size_t slot, float angle) {
  if (m_fanTurns.size() <= slot) m_fanTurns.resize(slot + 1);
  KnownTurn& k = m_fanTurns[slot];
  // Comparing bytes lets a NaN angle match itself, which == would not.
  if (!k.known || std::memcmp(&k.angle, &angle, sizeof angle) != 0) {
    k = {angle, engine::Quaternion::Euler(angle, 0.0f, 0.0f), true};
  }
  return k.turn;
}

}  // namespace game

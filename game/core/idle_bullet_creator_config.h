#pragma once
// IdleBulletCreatorConfig: the bow's arrow emitter. A volley is one projectile of every
// unlocked arrow kind (entry k holds kind k's projectile), in random order, fanned about the aim
// by IdleManager's m_arrowRotate. Main thread only.

#include <cstdint>
#include <vector>

#include "game/core/bullet_emitter.h"

namespace game {

class IdleBulletCreatorConfig : public engine::Behaviour<IdleBulletCreatorConfig, BulletEmitter> {
 public:
  static constexpr std::int32_t kAlchemyGold = 1000;
  static constexpr std::int32_t kBonusRollFrom = 98;  // draws 0..99: 98 and 99 pay

  // Fires one volley from `pos` along `rotat`; `idx` names the entry whose rotating angle steps.
  void CreateBulletByIdx(std::int32_t idx, engine::Vector3 pos, engine::Quaternion rotat);

  [[nodiscard]] std::int64_t VolleyCount() const { return m_volleys; }

 private:
  // Quaternion::Euler(angle, 0, 0) of fan slot `slot`, kept per slot for the last angle.
  engine::Quaternion FanTurn(std::size_t slot, float angle);

  struct KnownTurn {
    float angle = 0.0f;
    engine::Quaternion turn;
    bool known = false;
  };
  std::int64_t m_volleys = 0;
  std::vector<KnownTurn> m_fanTurns;
  std::vector<std::int32_t> m_spareList;  // the last volley's list, kept for its capacity
};

}  // namespace game

#pragma once
// What the three projectile emitters share: their entries, one pool per entry registered at
// start (the entry's projectiles are taken from it), the rotating-angle step and making one
// projectile of an entry. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/core/bullet_creator_data.h"
#include "infra/pool_slot.h"

namespace infra {
class SceneObjectPool;
}  // namespace infra

namespace game {

class BulletEmitter : public engine::Component {
 public:
  std::vector<BulletCreatorData> bulletDatas;
  // The pool names registered for the entries (one per entry, the template's name).
  std::vector<std::string> Pools;
  static constexpr int kPooledProjectiles = 256;  // projectiles kept for reuse per pool at most

  // Registers a pool per entry and resets every entry's run-time state.
  void Start() override;

  [[nodiscard]] std::int64_t ProjectileCount() const { return m_projectiles; }

 protected:
  BulletEmitter() = default;
  BulletEmitter(const BulletEmitter&) = default;

  // The rotating-angle step of entry `idx`; false (logged) when there is no such entry.
  bool StepEntry(std::int32_t idx, engine::Quaternion rotat);
  // One projectile of entry `idx` at `pos` oriented `rot`; null (logged) when the entry has no
  // template.
  engine::GameObject* MakeProjectile(std::size_t idx, engine::Vector3 pos, engine::Quaternion rot);
  // Plays the shot sound.
  static void PlayShot();

 private:
  std::int64_t m_projectiles = 0;
  std::vector<infra::PoolSlot<infra::SceneObjectPool>> m_poolSlots;  // one per name in Pools
};

}  // namespace game

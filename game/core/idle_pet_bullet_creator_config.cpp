#include "game/core/idle_pet_bullet_creator_config.h"

#include "game/core/battle_pet_link.h"
#include "game/core/bullet_fan.h"

namespace game {

void IdlePetBulletCreatorConfig::CreateBulletByIdx(std::int32_t idx, engine::Vector3 pos, engine::Quaternion rotat) {
  // A fighting pet fires at least one projectile; 0 means no pet fights. Its damage is rolled
  // by the hit, not here.
  const std::int32_t n = BattlePetLink::Get().BattlePetNum();
  if (n <= 0) return;
  PlayShot();
  if (!StepEntry(idx, rotat)) return;
  const float spacing = bulletDatas[static_cast<std::size_t>(idx)].Angle;
  for (std::int32_t slot = 0; slot < n; ++slot)
    MakeProjectile(static_cast<std::size_t>(idx), pos,
                   rotat * engine::Quaternion::Euler(BulletFan::Angle(n, spacing, slot), 0.0f, 0.0f));
}

}  // namespace game

/*
 * Fires fans of projectiles in two ways: CreateBulletByIdx shoots one entry at once from a pose
 * the caller supplies, while Shoot goes through the entries by cool-down and fires from this
 * object's own position. Both advance the entry's rotating angle and build each projectile through
 * MakeProjectile.
 */
#include "game/core/field/bullet_creator_config.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/bullet_fan.h"

namespace game {

void BulletCreatorConfig::CreateBulletByIdx(std::int32_t idx, engine::Vector3 pos, engine::Quaternion rotat) {
  if (!StepEntry(idx, rotat)) return;
  const BulletCreatorData& entry = bulletDatas[static_cast<std::size_t>(idx)];
  for (std::int32_t slot = 0; slot < entry.Count; ++slot) {
    const float fan = BulletFan::Angle(entry.Count, entry.Angle, slot);
    MakeProjectile(static_cast<std::size_t>(idx), pos, rotat * engine::Quaternion::Euler(fan, -10.0f, 35.0f));
  }
}

void BulletCreatorConfig::Shoot() {
  const float now = engine::Time::time();
  for (std::size_t i = 0; i < bulletDatas.size(); ++i) {
    BulletCreatorData& entry = bulletDatas[i];
    // TempShootTime starts at 0, so with CdTime 2 the first shot waits until the game clock reads
    // 2.
    if (!(entry.CdTime <= now - entry.TempShootTime)) continue;
    entry.TempShootTime = now;
    // The turn is added to the stored heading, so it accumulates: with SelfRotation 0 and
    // AddRotation 10 the shots turn by 0, 10 and 20, heading 0, 10 and 30 degrees from the start.
    entry.TempRotation = entry.TempRotation * engine::Quaternion::Euler(0.0f, entry.TempSelfRotation, 0.0f);
    entry.TempSelfRotation = BulletFan::StepSelfRotation(entry.TempSelfRotation, entry.AddRotation);
    for (std::int32_t slot = 0; slot < entry.Count; ++slot) {
      const float fan = BulletFan::Angle(entry.Count, entry.Angle, slot);
      const engine::Quaternion rot =
          entry.TempRotation * engine::Quaternion::Euler(entry.R_Offset) * engine::Quaternion::Euler(0.0f, fan, 0.0f);
      MakeProjectile(i, transform().position(), rot);
    }
  }
}

}  // namespace game

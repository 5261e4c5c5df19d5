#pragma once
// IdlePetBulletCreatorConfig: the fighting pet's emitter. A shot is GetNum() identical
// projectiles of one entry, fanned by the entry's Angle. Main thread only.

#include <cstdint>

#include "game/core/bullet_emitter.h"

namespace game {

class IdlePetBulletCreatorConfig : public engine::Behaviour<IdlePetBulletCreatorConfig, BulletEmitter> {
 public:
  // Fires one pet shot of entry `idx`; nothing (no sound either) while no pet fights.
  void CreateBulletByIdx(std::int32_t idx, engine::Vector3 pos, engine::Quaternion rotat);
};

}  // namespace game

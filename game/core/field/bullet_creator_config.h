#pragma once
// BulletCreatorConfig (field mode): an emitter whose shots are Count projectiles of one entry,
// fanned by the entry's Angle and tilted by (-10, 35) degrees; Shoot() fires every entry whose
// cool-down has passed. Main thread only.

#include <cstdint>

#include "game/core/bullet_emitter.h"

namespace game {

class BulletCreatorConfig : public engine::Behaviour<BulletCreatorConfig, BulletEmitter> {
 public:
  void CreateBulletByIdx(std::int32_t idx, engine::Vector3 pos, engine::Quaternion rotat);
  // The periodic shot of every entry whose CdTime has passed since its last shot.
  void Shoot();
};

}  // namespace game

#pragma once
// One entry of a projectile emitter: the projectile template and the shot settings. The arrow,
// pet and field-mode emitters share this record. Main thread only.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game {

struct BulletCreatorData {
  engine::Vector3 P_Offset{};              // not read by any shot
  engine::Vector3 R_Offset{};              // rotation offset (Euler degrees) of the periodic shot
  std::int32_t Count = 1;                  // projectiles per field-mode shot
  float CdTime = 0.1f;                     // seconds between periodic shots
  float Angle = 0.0f;                      // fan spacing in degrees (pet and field-mode shots)
  float Distance = 0.0f;                   // not used by any emitted position
  float CenterDis = 0.0f;                  // not used by any emitted position
  float SelfRotation = 0.0f;               // start of the rotating angle
  float AddRotation = 0.0f;                // its step per shot
  bool m_noTarget = false;                 // not read
  engine::Ref<engine::GameObject> bullet;  // the projectile template (a template object)

  // Run-time state.
  float TempShootTime = 0.0f;
  engine::Quaternion TempRotation{};
  float TempSelfRotation = 0.0f;
};

using IdleBulletCreatorData = BulletCreatorData;
using IdlePetBulletCreatorData = BulletCreatorData;

}  // namespace game

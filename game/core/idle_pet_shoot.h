#pragma once
// IdlePetShoot: the fighting pet's shooter. Keeps facing a target monster and fires its
// emitter when the pet's attack animation reaches its release point. Main thread only.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class IdlePetBulletCreatorConfig;

class IdlePetShoot : public engine::Behaviour<IdlePetShoot> {
 public:
  static constexpr const char* kReleaseEvent = "excuteAtk";

  engine::Ref<IdlePetBulletCreatorConfig> petCreator;
  engine::Ref<engine::GameObject> m_initPos;   // muzzle point
  engine::Ref<engine::GameObject> m_rotation;  // whose orientation a shot takes
  engine::Ref<engine::GameObject> m_target;
  std::int32_t m_arrowIdx = 0;

  void Update() override;
  void OnAnimationEvent(std::string_view eventName) override;
  void excuteAtk();
};

}  // namespace game

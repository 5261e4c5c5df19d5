#pragma once
// PlayerShoot (field mode): the shooter whose animation fires the field-mode emitter.
// Main thread only.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class BulletCreatorConfig;

// One animation effect description (only its count matters to the shot).
struct EffectInfo {
  std::string TargetAnimation;
  engine::Ref<engine::GameObject> Effect;
  engine::Ref<engine::GameObject> BonePosition;
  engine::Ref<engine::GameObject> BoneRotation;
  float DestroyTime = 10.0f;
  engine::Ref<engine::GameObject> CurrentInstance;
};

class PlayerShoot : public engine::Behaviour<PlayerShoot> {
 public:
  std::vector<EffectInfo> m_effects;
  engine::Ref<BulletCreatorConfig> m_bulletCreator;
  engine::Ref<engine::GameObject> m_initPos;
  engine::Ref<engine::GameObject> m_rotation;

  // Shoots entry Range(0, effects - 1) from m_initPos along m_rotation.
  void ActivateEffect1();
  void ActivateEffect2() {}
  void ActivateEffect3() {}
  void ActivateEffect4() {}
  void OnAnimationEvent(std::string_view eventName) override;
};

}  // namespace game

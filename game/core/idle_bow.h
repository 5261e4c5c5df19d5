#pragma once
// IdleBow: the bow's aim. Keeps the bow turned towards a target monster (a new one is picked
// the frame after the last one is gone) and routes the game manager's volleys to the arrow
// emitter, from the muzzle along the aim. Sits on the bow beside IdleManager. Main thread only.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class IdleBulletCreatorConfig;

class IdleBow : public engine::Behaviour<IdleBow> {
 public:
  engine::Ref<IdleBulletCreatorConfig> m_bulletCreator;
  engine::Ref<engine::GameObject> m_initPos;   // volleys start here
  engine::Ref<engine::GameObject> m_rotation;  // volleys take this orientation
  engine::Ref<engine::GameObject> m_target;

  // Makes IdleManager's volleys fire through m_bulletCreator.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  // The release event reaches IdleManager directly when it sits on the bow; otherwise (a
  // manager made elsewhere) it is passed on from here.
  void OnAnimationEvent(std::string_view eventName) override;

  // One volley from the muzzle along the aim.
  void FireVolley();
};

}  // namespace game

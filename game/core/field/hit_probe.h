#pragma once
// HitProbe (field mode): makes sure its object has a box trigger and reports every trigger
// enter, stay and exit to CollisionMgr. Main thread only.

#include "engine/core/component.h"

namespace game {

class HitProbe : public engine::Behaviour<HitProbe> {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game

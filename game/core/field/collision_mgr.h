#pragma once
// CollisionMgr (field mode): writes a diagnostic line for each trigger report of a HitProbe.
// Per-scene singleton; main thread only.

#include "engine/core/component.h"
#include "infra/singleton_behavior.h"

namespace engine {
class GameObject;
}

namespace game {

class CollisionMgr : public engine::Behaviour<CollisionMgr, infra::SingletonBehavior<CollisionMgr>> {
 public:
  // "enter:", "stay:" or "exit:" followed by the other object's name, to the engine log.
  void TriggerEnter(const engine::GameObject& other);
  void TriggerStay(const engine::GameObject& other);
  void TriggerExit(const engine::GameObject& other);
};

}  // namespace game

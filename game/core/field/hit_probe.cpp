/*
 * Forwards the engine's trigger callbacks to the CollisionMgr singleton, after Start has ensured a
 * collider that raises them.
 */
#include "game/core/field/hit_probe.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/field/collision_mgr.h"

namespace game {

void HitProbe::Start() {
  auto* box = GetComponent<engine::BoxCollider>();
  if (box == nullptr) box = &gameObject().AddComponent<engine::BoxCollider>();
  // Set on an existing box as well, since a solid collider would raise collision callbacks instead
  // of trigger ones.
  box->isTrigger = true;
}

void HitProbe::OnTriggerEnter(engine::Collider& other) { CollisionMgr::GetInstance().TriggerEnter(other.gameObject()); }
void HitProbe::OnTriggerStay(engine::Collider& other) { CollisionMgr::GetInstance().TriggerStay(other.gameObject()); }
void HitProbe::OnTriggerExit(engine::Collider& other) { CollisionMgr::GetInstance().TriggerExit(other.gameObject()); }

}  // namespace game

/*
 * Registers a body with the current world's PhysicsWorld on enable and removes it on disable.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Rigidbody::OnEnable() { World::Current().Service<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
  if (auto* p = World::Current().FindService<PhysicsWorld>()) p->Remove(*this);
}

}  // namespace engine

/*
 * Writes each trigger report to the log as a phase prefix plus the other object's name, keeping no
 * state between calls.
 */
#include "game/core/field/collision_mgr.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace game {

void CollisionMgr::TriggerEnter(const engine::GameObject& other) { engine::Debug::Log("enter:" + other.name()); }
void CollisionMgr::TriggerStay(const engine::GameObject& other) { engine::Debug::Log("stay:" + other.name()); }
void CollisionMgr::TriggerExit(const engine::GameObject& other) { engine::Debug::Log("exit:" + other.name()); }

}  // namespace game

/*
 * Each frame either turns the pet towards the target it holds or, when that reference is empty,
 * asks the battle field for a new one, which it faces from the next frame on.
 */
#include "game/core/idle_pet_shoot.h"

#include "engine/core/game_object.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_pet_bullet_creator_config.h"

namespace game {

void IdlePetShoot::Update() {
  if (engine::GameObject* target = m_target.get()) {
    transform().LookAt(target->transform().position());
  } else if (auto* field = IdleGqManager::Find()) {
    m_target = field->GetTarget();
  }
}

void IdlePetShoot::OnAnimationEvent(std::string_view eventName) {
  if (eventName == kReleaseEvent) excuteAtk();
}

void IdlePetShoot::excuteAtk() {
  IdlePetBulletCreatorConfig* creator = petCreator.get();
  if (creator == nullptr) return;
  const engine::GameObject* muzzle = m_initPos.get();
  const engine::GameObject* aim = m_rotation.get();
  // Without a muzzle or aim object the shot starts from the pet's own position or takes its own
  // rotation.
  creator->CreateBulletByIdx(m_arrowIdx, muzzle ? muzzle->transform().position() : transform().position(),
                             aim ? aim->transform().rotation() : transform().rotation());
}

}  // namespace game

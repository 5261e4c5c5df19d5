/*
 * Turns the bow towards a monster each frame and passes volleys from IdleManager to the arrow
 * emitter. Awake registers a callback that ends in FireVolley, and OnDestroy takes it back.
 */
#include "game/core/idle_bow.h"

#include "engine/core/game_object.h"
#include "game/core/idle_bullet_creator_config.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"

namespace game {

void IdleBow::Awake() {
  // The callback keeps a Ref instead of a bare this, so a volley fired after the bow is gone does
  // nothing.
  IdleManager::GetInstance().SetVolleyAction([bow = engine::Ref<IdleBow>(this)] {
    if (IdleBow* b = bow.get()) b->FireVolley();
  });
}

void IdleBow::Update() {
  if (engine::GameObject* target = m_target.get()) {
    transform().LookAt(target->transform().position());
  } else if (auto* field = IdleGqManager::Find()) {
    m_target = field->GetTarget();
  }
}

void IdleBow::OnDestroy() {
  if (auto* manager = engine::Object::FindObjectOfType<IdleManager>(true)) manager->SetVolleyAction(nullptr);
}

void IdleBow::OnAnimationEvent(std::string_view eventName) {
  if (GetComponent<IdleManager>() == nullptr) IdleManager::GetInstance().OnAnimationEvent(eventName);
}

void IdleBow::FireVolley() {
  IdleBulletCreatorConfig* creator = m_bulletCreator.get();
  if (creator == nullptr) return;
  const engine::GameObject* muzzle = m_initPos.get();
  const engine::GameObject* aim = m_rotation.get();
  // Without a muzzle or aim object the bow's own position or rotation stands in.
  creator->CreateBulletByIdx(0, muzzle ? muzzle->transform().position() : transform().position(),
                             aim ? aim->transform().rotation() : transform().rotation());
}

}  // namespace game

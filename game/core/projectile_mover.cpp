#include "game/core/projectile_mover.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/idle_monster.h"

namespace game {

void ProjectileMover::Start() {
  rb = GetComponent<engine::Rigidbody>();
  trigger = GetComponent<engine::Collider>();
  if (const engine::GameObject* tpl = flash.get()) {
    engine::Transform& t = transform();
    engine::GameObject& copy =
        engine::GameObject::Instantiate(*tpl, t.position(), engine::Quaternion::LookRotation(t.forward()));
    engine::Object::Destroy(&copy, flashSeconds);
  }
  engine::Object::Destroy(&gameObject(), kLifeSeconds);
}

void ProjectileMover::FixedUpdate() {
  if (speed != 0.0f) {
    if (engine::Rigidbody* body = rb.get()) body->velocity = transform().forward() * speed;
  }
}

void ProjectileMover::OnTriggerEnter(engine::Collider& other) {
  // One projectile makes one hit, even when it meets two objects in the same physics step.
  if (m_hasHit) return;
  engine::GameObject& target = other.gameObject();
  if (target.CompareTag(kTag)) return;
  m_hasHit = true;
  if (engine::Rigidbody* body = rb.get()) {
    body->isKinematic = true;
    body->velocity = engine::Vector3::zero();
  }
  speed = 0.0f;

  const engine::GameObject* effect = hit.get();
  if (effect != nullptr && target.CompareTag(IdleMonster::kTag)) {
    if (IdleMonster* monster = target.GetComponent<IdleMonster>())
      monster->ReceiveHp(m_indx, gameObject().name().find(kPetName) != std::string::npos);
  }
  engine::Transform& t = transform();
  if (effect != nullptr) {
    // A trigger gives no contact: take the projectile's own position, its normal pointing
    // from the other object's centre.
    const engine::Vector3 contact = t.position();
    const engine::Vector3 normal = (contact - other.worldCenter()).normalized();
    engine::Quaternion rot;
    if (UseFirePointRotation)
      rot = t.rotation() * engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    else if (!(rotationOffset == engine::Vector3::zero()))
      rot = engine::Quaternion::Euler(rotationOffset);
    else
      rot = engine::Quaternion::LookRotation(normal);
    engine::GameObject& copy = engine::GameObject::Instantiate(*effect, contact + normal * hitOffset, rot);
    engine::Object::Destroy(&copy, kHitEffectSeconds);
  }
  for (const auto& d : Detached) {
    engine::GameObject* child = d.get();
    if (child != nullptr && child->transform().IsChildOf(t)) child->transform().SetParent(nullptr);
  }
  engine::Object::Destroy(&gameObject());
}

}  // namespace game

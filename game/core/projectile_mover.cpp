/*
 * Drives one projectile from launch to removal. Awake records the speed and body state it was made
 * with; Start fetches the components, makes the muzzle flash and schedules the removal;
 * FixedUpdate then rewrites the velocity while speed is not zero. A trigger contact latches
 * m_hasHit, stops the body, shows the effect and detaches children before retiring. On reuse,
 * OnEnable restores the recorded state and asks for Start again.
 */
#include "game/core/projectile_mover.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/idle_monster.h"
#include "infra/scene_object_pool.h"

namespace game {

void ProjectileMover::Awake() {
  m_madeSpeed = speed;
  if (const auto* body = GetComponent<engine::Rigidbody>()) {
    m_madeVelocity = body->velocity;
    m_madeKinematic = body->isKinematic;
  }
}

void ProjectileMover::OnEnable() {
  // Start sets m_started, so an enable before the first Start leaves the values as they are.
  if (!m_started) return;  // new
  // Back from a pool: flies again as a new copy of the template would, Start included.
  m_hasHit = false;
  speed = m_madeSpeed;
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->velocity = m_madeVelocity;
    body->isKinematic = m_madeKinematic;
  }
  // Start makes the flash and arms the life timer, so a reused projectile needs it again.
  StartAgainNextFrame();
}

void ProjectileMover::Retire() {
  // Children that left it would be missing from a reused copy.
  if (Detached.empty()) {
    infra::SceneObjectPool::ReturnOrDestroy(gameObject());
  } else {
    engine::Object::Destroy(&gameObject());
  }
}

void ProjectileMover::Start() {
  rb = GetComponent<engine::Rigidbody>();
  trigger = GetComponent<engine::Collider>();
  if (const engine::GameObject* tpl = flash.get()) {
    engine::Transform& t = transform();
    engine::GameObject& copy =
        engine::GameObject::Instantiate(*tpl, t.position(), engine::Quaternion::LookRotation(t.forward()));
    engine::Object::Destroy(&copy, flashSeconds);
  }
  m_started = true;
  Invoke([this] { Retire(); }, kLifeSeconds);
}

void ProjectileMover::FixedUpdate() {
  if (speed != 0.0f) {
    if (engine::Rigidbody* body = rb.get()) {
      const engine::Quaternion r = transform().rotation();
      // The rotation is compared bit by bit to skip the multiplication on a straight flight; the
      // flag covers the first step, when m_forward is still zero.
      if (!m_forwardKnown || std::memcmp(&r, &m_forwardOf, sizeof r) != 0) {
        m_forwardOf = r;
        m_forward = r * engine::Vector3::forward();
        m_forwardKnown = true;
      }
      body->velocity = m_forward * speed;
    }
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
  // With zero speed FixedUpdate no longer writes a velocity, so the stop above lasts.
  speed = 0.0f;

  const engine::GameObject* effect = hit.get();
  if (effect != nullptr && target.CompareTag(IdleMonster::kTag)) {
    if (IdleMonster* monster = target.GetComponent<IdleMonster>())
      monster->ReceiveHp(m_indx, gameObject().name().find(kPetName) != std::string::npos);
  }
  if (effect != nullptr) ShowHitEffect(*effect, other);
  engine::Transform& t = transform();
  for (const auto& d : Detached) {
    engine::GameObject* child = d.get();
    // Detached before Retire, because destroying the projectile would destroy its children too;
    // one already moved elsewhere keeps its parent.
    if (child != nullptr && child->transform().IsChildOf(t)) child->transform().SetParent(nullptr);
  }
  Retire();
}

void ProjectileMover::ShowHitEffect(const engine::GameObject& effect, engine::Collider& other) {
  // A trigger gives no contact: take the projectile's own position, its normal pointing from
  // the other object's centre.
  engine::Transform& t = transform();
  const engine::Vector3 contact = t.position();
  const engine::Vector3 normal = (contact - other.worldCenter()).normalized();
  engine::Quaternion rot;
  // The half turn is applied in local space, so the effect faces back along the flight.
  if (UseFirePointRotation) rot = t.rotation() * engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
  else if (!(rotationOffset == engine::Vector3::zero())) rot = engine::Quaternion::Euler(rotationOffset);
  else rot = engine::Quaternion::LookRotation(normal);
  const engine::Vector3 at = contact + normal * hitOffset;
  if (auto* pool = infra::SceneObjectPool::For(effect, kPooledEffects, m_effectPool)) {
    // Without a pool, or when it hands out nothing, a plain copy with the same lifetime is made
    // below.
    if (pool->Get(at, rot, kHitEffectSeconds) != nullptr) return;  // goes back by itself
  }
  engine::GameObject& copy = engine::GameObject::Instantiate(effect, at, rot);
  engine::Object::Destroy(&copy, kHitEffectSeconds);
}

}  // namespace game

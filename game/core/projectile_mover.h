#pragma once
// ProjectileMover: a projectile flying straight along its forward direction. It ignores other
// projectiles, hits the first other object its trigger meets (a monster takes the hit), shows
// its hit effect and is removed; unhit, it is removed 5 seconds after it was made. A projectile
// from a pool goes back to it instead of being destroyed, and comes back as it was made; hit
// effects come from the pool named after their template. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "infra/pool_slot.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace infra {
class SceneObjectPool;
}  // namespace infra

namespace game {

class ProjectileMover : public engine::Behaviour<ProjectileMover> {
 public:
  static constexpr const char* kTag = "bullet";
  static constexpr const char* kPetName = "petbullet";
  static constexpr float kLifeSeconds = 5.0f;
  static constexpr float kHitEffectSeconds = 0.5f;

  float speed = 0.0f;
  float hitOffset = 0.0f;
  bool UseFirePointRotation = false;
  engine::Vector3 rotationOffset{};
  engine::Ref<engine::GameObject> hit;    // hit-effect template
  engine::Ref<engine::GameObject> flash;  // muzzle-flash template
  float flashSeconds = 0.1f;              // how long a flash copy lives
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Collider> trigger;
  std::vector<engine::Ref<engine::GameObject>> Detached;  // children that outlive the projectile
  std::int32_t m_indx = 0;                                // arrow index reported with a hit

  static constexpr int kPooledEffects = 256;  // hit effects kept for reuse at most

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  [[nodiscard]] bool HasHit() const { return m_hasHit; }

 private:
  // Back to its pool (when it came from one and can go back whole), else destroyed.
  void Retire();
  void ShowHitEffect(const engine::GameObject& effect, engine::Collider& other);

  bool m_hasHit = false;
  bool m_started = false;
  // As made from the template, for a reuse from a pool.
  float m_madeSpeed = 0.0f;
  engine::Vector3 m_madeVelocity{};
  bool m_madeKinematic = false;
  infra::PoolSlot<infra::SceneObjectPool> m_effectPool;
  // The forward direction of the rotation it was worked out for (same bits, same direction).
  engine::Quaternion m_forwardOf{};
  engine::Vector3 m_forward{};
  bool m_forwardKnown = false;
};

}  // namespace game

#pragma once
// ProjectileMover: a projectile flying straight along its forward direction. It ignores other
// projectiles, hits the first other object its trigger meets (a monster takes the hit), shows
// its hit effect and is removed; unhit, it is removed 5 seconds after it was made.
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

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
  std::int32_t m_indx = 0;                                 // arrow index reported with a hit

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  [[nodiscard]] bool HasHit() const { return m_hasHit; }

 private:
  bool m_hasHit = false;
};

}  // namespace game

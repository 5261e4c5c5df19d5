#pragma once
// A simple body that moves its object by its velocity once per physics step. Not needed for
// triggers to report (see collider.h). Main thread only.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody final : public Behaviour<Rigidbody> {
 public:
  // World-space units per second.
  Vector3 velocity{};
  // A kinematic body is not moved by the physics step.
  bool isKinematic = false;
  // Off by default: the game's projectiles fly straight.
  bool useGravity = false;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

#pragma once
// MoveRotate: circles its object around the world origin in the horizontal plane at radius
// `r`, `speed` radians per second. Main thread only.

#include "engine/core/component.h"

namespace infra {

class MoveRotate : public engine::Behaviour<MoveRotate> {
 public:
  float r = 10.0f;     // radius
  float w = 0.0f;      // current angle in radians
  float speed = 0.0f;  // radians per second
  float x = 0.0f;      // last computed coordinates
  float y = 0.0f;

  // Places the object at (x, y, 5) and starts the angle at 0.3.
  void Awake() override;
  void Update() override;
};

}  // namespace infra

/*
 * Advances an angle by frame time and places the object from its cosine and sine.
 */
#include "infra/move_rotate.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace infra {

void MoveRotate::Awake() {
  transform().SetPosition({x, y, 5.0f});
  w = 0.3f;
}

void MoveRotate::Update() {
  w += speed * engine::Time::deltaTime();
  x = std::cos(w) * r;
  y = std::sin(w) * r;
  engine::Transform& t = transform();
  // y holds the sine but goes to the z axis; the object's height is kept.
  t.SetPosition({x, t.position().y, y});
}

}  // namespace infra

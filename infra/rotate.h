#pragma once
// Rotate: walks its object around a circle cut into `edges` straight legs (the monsters' path
// around the bow). Authored fields are set on the template or by the spawner right after
// creating a copy. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace infra {

class Rotate : public engine::Behaviour<Rotate> {
 public:
  std::int32_t startIndex = 0;    // path point to start at
  bool ingoreTimeScale = true;    // move with real frame time rather than game time
  std::int32_t edges = 20;        // path points; clamped into 2..90 when the path is built
  std::int32_t m_quan = 0;        // not consulted
  engine::Vector3 centerPoint{};  // in the parent's space
  float radius = 0.0f;
  float time = 1.0f;  // seconds for one full turn
  std::vector<engine::Vector3> movePath;
  bool isClockwise = false;

  // Clamps `edges` and picks the first leg from `index` (see infra/rotate_path.h).
  void SetStartIndex(std::int32_t index);
  // Rebuilds the path points and the speed, and puts the object on point `from`.
  void GetMovePath();
  // One frame of movement towards point `to`; a reached point starts the next leg.
  void DoMove();
  void GetToIndex_Clockwise();
  void GetToIndex_CounterClockwise();
  // Runs DoMove once per frame, for ever (nothing starts it by itself).
  engine::Routine FollowPath();

  [[nodiscard]] float speed() const { return speed_; }
  [[nodiscard]] std::int32_t from() const { return from_; }
  [[nodiscard]] std::int32_t to() const { return to_; }

  // The path is built at the start of the first frame rather than inside Instantiate, so a
  // start index that the creator sets on the fresh copy is the one used.
  void Start() override;
  void Update() override;

 private:
  float speed_ = 0.0f;
  std::int32_t from_ = 0;
  std::int32_t to_ = 1;
};

}  // namespace infra

#pragma once
// Shot geometry shared by the projectile emitters: the fan of extra angles of one shot and the
// emitter entry's rotating angle. Plain values; any thread.

#include <vector>

namespace game {

class BulletFan {
 public:
  // Extra angles in degrees, in firing order, for a shot of `count` projectiles spaced
  // `spacing` degrees apart: 3 gives +s, 0, -s; 4 gives +1.5s, +0.5s, -0.5s, -1.5s.
  [[nodiscard]] static std::vector<float> Angles(int count, float spacing);

  // The angle of fan slot `slot` (0 first) of a shot of `count` projectiles.
  [[nodiscard]] static float Angle(int count, float spacing, int slot);

  // The entry's rotating angle after one shot: += step, minus 360 once when it reaches 360.
  [[nodiscard]] static float StepSelfRotation(float current, float step);
};

}  // namespace game

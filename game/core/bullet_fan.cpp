/*
 * Pure arithmetic that spreads a shot's angles evenly around zero and advances an entry's turning
 * angle.
 */
#include "game/core/bullet_fan.h"

namespace game {

float BulletFan::Angle(int count, float spacing, int slot) {
  // Count 4 at spacing 10: slot 0 has h = 2 and gives 10 + 5 = 15; slot 3 has h = -1 and gives -20
  // + 5 = -15.
  const int h = count / 2 - slot;
  if (count % 2 != 0) return spacing * static_cast<float>(h);
  return spacing * static_cast<float>(h - 1) + spacing / 2.0f;
}

std::vector<float> BulletFan::Angles(int count, float spacing) {
  std::vector<float> angles;
  for (int slot = 0; slot < count; ++slot) angles.push_back(Angle(count, spacing, slot));
  return angles;
}

float BulletFan::StepSelfRotation(float current, float step) {
  float next = current + step;
  if (next >= 360.0f) next -= 360.0f;
  return next;
}

}  // namespace game

/*
 * Checks two pure angle helpers against exact values: the fan runs from the highest angle to the
 * lowest, centred on zero, so four shots 10 apart start at 1.5 x 10 = 15.
 */
#include "game/core/bullet_fan.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(BulletFan, SpreadsOddAndEvenShotsSymmetrically) {
  EXPECT_EQ(BulletFan::Angles(1, 10.0f), (std::vector<float>{0.0f}));
  EXPECT_EQ(BulletFan::Angles(3, 10.0f), (std::vector<float>{10.0f, 0.0f, -10.0f}));
  EXPECT_EQ(BulletFan::Angles(4, 10.0f), (std::vector<float>{15.0f, 5.0f, -5.0f, -15.0f}));
  EXPECT_EQ(BulletFan::Angles(2, 6.0f), (std::vector<float>{3.0f, -3.0f}));
  EXPECT_EQ(BulletFan::Angles(7, 0.0f), std::vector<float>(7, 0.0f));
  EXPECT_TRUE(BulletFan::Angles(0, 10.0f).empty());
}

TEST(BulletFan, RotatingAngleWrapsOnceAt360) {
  EXPECT_FLOAT_EQ(BulletFan::StepSelfRotation(350.0f, 5.0f), 355.0f);
  EXPECT_FLOAT_EQ(BulletFan::StepSelfRotation(350.0f, 10.0f), 0.0f);
  // One turn at most is taken off: 750 - 360 = 390, so a step above 360 can leave the result
  // outside a single turn.
  EXPECT_FLOAT_EQ(BulletFan::StepSelfRotation(350.0f, 400.0f), 390.0f);
}

}  // namespace
}  // namespace game

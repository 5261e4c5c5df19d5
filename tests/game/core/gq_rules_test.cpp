/*
 * Pins the stage formulas and tables by sample values; the functions depend only on their
 * arguments, so no world or fixture is needed.
 */
#include "game/core/gq_rules.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GqRules, MonsterGoldIsTheStageToThePower135Truncated) {
  EXPECT_EQ(GqRules::MonsterMoney(1), 1);
  // Rounding would give 3 here, so this case proves the truncation.
  EXPECT_EQ(GqRules::MonsterMoney(2), 2);      // 2.549
  EXPECT_EQ(GqRules::MonsterMoney(10), 22);    // 22.387
  EXPECT_EQ(GqRules::MonsterMoney(100), 501);  // 501.187
}

// Both edges of each band are checked: stage 10 still has 0.6 and stage 11 has 0.7. From 41 on the
// factor stays at 1.
TEST(GqRules, WaveFactorsByStage) {
  const std::pair<int, float> cases[] = {{1, 0.6f},   {10, 0.6f}, {11, 0.7f}, {20, 0.7f}, {21, 0.85f},
                                         {30, 0.85f}, {31, 0.9f}, {40, 0.9f}, {41, 1.0f}, {4000, 1.0f}};
  for (const auto& [stage, factor] : cases) EXPECT_EQ(GqRules::ChallengeHpFactor(stage), factor) << stage;
}

TEST(GqRules, StageAndTowerCaps) {
  EXPECT_EQ(GqRules::NextStage(1), 2);
  EXPECT_EQ(GqRules::NextStage(3998), 3999);
  EXPECT_EQ(GqRules::NextStage(3999), 4000);
  EXPECT_EQ(GqRules::NextStage(4000), 4000);
  EXPECT_EQ(GqRules::NextTowerFloor(99), 100);
  EXPECT_EQ(GqRules::NextTowerFloor(100), 100);
}

TEST(GqRules, PetChallengeRequirementsAndBosses) {
  EXPECT_EQ(GqRules::PetChallengeStage(2), 120);
  EXPECT_EQ(GqRules::PetChallengeLockedText(2), "通过第120关解锁挑战!");
  EXPECT_EQ(GqRules::PetChallengeLockedText(4), "通过第200关解锁挑战!");
  EXPECT_EQ(GqRules::PetChallengeBossHp(1), 800000.0f);
  EXPECT_EQ(GqRules::PetChallengeBossHp(4), 13000000.0f);
  // An index past the last boss yields zero hit points instead of an error.
  EXPECT_EQ(GqRules::PetChallengeBossHp(5), 0.0f);
}

}  // namespace
}  // namespace game

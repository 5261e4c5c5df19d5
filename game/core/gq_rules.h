#pragma once
// Number rules of stages and challenges: monster gold, wave hit-point factors, the stage cap,
// the pet challenge's requirements and boss hit points. Pure functions; any thread.

#include <cstdint>
#include <string_view>

namespace game {

class GqRules {
 public:
  static constexpr std::int32_t kMaxStage = 4000;
  static constexpr std::int32_t kMaxTowerFloor = 100;
  static constexpr int kIdleFieldSize = 20;
  static constexpr int kWaveSize = 10;
  static constexpr int kTowerSize = 3;
  static constexpr float kChallengeSeconds = 30.0f;
  static constexpr float kRefillSeconds = 1.0f;

  // Gold of one monster: n^1.35 in single precision, truncated (n = stage or tower floor).
  [[nodiscard]] static std::int32_t MonsterMoney(std::int32_t n);

  // Factor on a wave monster's boss hit points: 0.6 up to stage 10, 0.7 to 20, 0.85 to 30,
  // 0.9 to 40, 1 above.
  [[nodiscard]] static float ChallengeHpFactor(std::int32_t stage);

  // The stage after a won wave: +1, never above 4000.
  [[nodiscard]] static std::int32_t NextStage(std::int32_t stage);

  // The tower floor after a won tower: +1, never above 100.
  [[nodiscard]] static std::int32_t NextTowerFloor(std::int32_t floor);

  // Stage a pet challenge level needs (0: none), and the refusal text when it is not reached.
  [[nodiscard]] static std::int32_t PetChallengeStage(std::int32_t num);
  [[nodiscard]] static std::string_view PetChallengeLockedText(std::int32_t num);

  // Hit points of the pet challenge's boss; 0 for an unknown level.
  [[nodiscard]] static float PetChallengeBossHp(std::int32_t num);
};

}  // namespace game

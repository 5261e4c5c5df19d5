#pragma once
// The reward for time away (more than ten minutes, counted up to four hours): gold growing
// with the stage, diamonds, kill points and new pets, claimed plain or ten times after a
// rewarded ad. The offline panel shows these numbers and calls the claims. Main thread.

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class OfflineReward {
 public:
  OfflineReward() = default;
  // The ad callback refers to this object: it is neither copied nor moved, and an ad that
  // finishes after it is gone pays nothing.
  OfflineReward(const OfflineReward&) = delete;
  OfflineReward& operator=(const OfflineReward&) = delete;

  static constexpr std::int32_t kMinMinutes = 10;    // the panel opens above this
  static constexpr std::int32_t kMaxMinutes = 240;   // time counted at most
  static constexpr std::int32_t kAdFactor = 10;      // resources after an ad
  static constexpr std::int32_t kAdCountFactor = 5;  // pets and achievement counts after an ad

  // Whether a load `minutes` away (fractional) opens the panel.
  [[nodiscard]] static bool IsAway(double minutes) { return minutes > kMinMinutes; }

  // The numbers for `minutes` whole minutes away at stage `gqId`.
  void Compute(std::int32_t minutes, std::int32_t gqId);
  // Computes from the game manager's m_minutes and m_GqId; false when no reward is due
  // (m_minutes not above 10).
  bool ComputeFromGame();

  // "宠物数量:" + pets and "杀敌数量:" + kill points, as the panel's lines show them.
  [[nodiscard]] std::string PetText() const;
  [[nodiscard]] std::string ArrowText() const;

  // Plain claim: the resources, the two achievement counts and the pets; closes the reward.
  // False (and the reward stays open) while the wallet refuses grants, or when none is open.
  bool GetReward();
  // Plays a rewarded ad; OnWatchDiamondsSuccess runs when it was watched to the end.
  void GetForReward();
  // Ten times the resources (gold capped at 2,147,483,647), five times the counts and pets.
  bool OnWatchDiamondsSuccess();

  [[nodiscard]] bool IsOpen() const { return m_open; }
  // The ad claim's gold: 10 x plain on 32 bits, capped at the int32 maximum.
  [[nodiscard]] std::int32_t AdMoney() const;

  std::int32_t m_rewardMoney = 0;
  std::int32_t m_rewardDialmonds = 0;
  std::int32_t m_rewardArrow = 0;
  std::int32_t m_rewardPet = 0;

 private:
  bool Pay(std::int32_t money, std::int32_t diamonds, std::int32_t arrows, std::int32_t cjMoney, std::int32_t cjArrows,
           std::int32_t pets);

  bool m_open = false;
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace game

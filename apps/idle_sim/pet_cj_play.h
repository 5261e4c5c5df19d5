#pragma once
// The simulator player's use of pets, achievements and the daily gift, through the same rules
// the screens call: it claims every achievement tier it has reached and the daily gift (doubled
// through an ad), deploys its strongest pet, levels it with spare gold, teaches it skills with
// spare diamonds, runs the pet forest with its keys, refines a weak growth with spare essence and breaks down the
// weakest qualities automatically. Main thread only.

#include <array>
#include <cstdint>

namespace idle_sim {

class PetCjPlay {
 public:
  // Part of the gold the pet's level may take; arrows get the rest.
  static constexpr double kPetGoldShare = 0.2;
  // Diamonds kept for rerolls and the shop.
  static constexpr std::int32_t kDiamondReserve = 300;
  static constexpr int kMaxLevelUpsPerStep = 50;
  // How much stronger at its own level a pet must be to replace the battle pet.
  static constexpr double kSwitchMargin = 1.25;

  // One decision step; call it about once a second.
  void Step();
  // A new session: the automatic breakdown flags are set again.
  void BeginSession() { m_flagsSet = false; }
  [[nodiscard]] std::int64_t petLevelUps() const { return m_levelUps; }
  [[nodiscard]] std::int64_t skillsLearned() const { return m_learned; }

  struct Report {
    std::int64_t pets = 0;                        // roster size
    std::array<std::int64_t, 5> petsByQuality{};  // Normal .. ChuanShuo
    std::int32_t battleQuality = 0;
    std::int32_t battleType = 0;
    std::int32_t battleLevel = 0;
    std::int32_t battleSkills = 0;  // learned slots of the battle pet
    std::int64_t petsCreated = 0;   // m_PetNum
    std::int64_t petLevelUps = 0;
    std::int64_t skillsLearned = 0;
    std::int64_t refines = 0;
    std::int64_t achievementTiersClaimed = 0;  // claimed tiers over every achievement
    std::int64_t dailyClaims = 0;
    std::int64_t towerRewards = 0;  // daily tower rewards claimed
  };
  // What the player reached; taken while the game scene still exists.
  [[nodiscard]] Report TakeReport() const;

 private:
  void ClaimAchievements();
  void ClaimDaily();
  void ClaimTowerReward();
  void DeployStrongest();
  void LevelPet();
  void LearnSkills();
  void Refine();

  bool m_flagsSet = false;
  std::int64_t m_levelUps = 0;
  std::int64_t m_learned = 0;
  std::int64_t m_refines = 0;
  std::int64_t m_daily = 0;
  std::int64_t m_towerRewards = 0;
};

}  // namespace idle_sim

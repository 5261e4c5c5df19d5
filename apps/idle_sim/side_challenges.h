#pragma once
// The tower and the pet forest as a diligent player fits them between stage challenges: when
// keys are in hand and the damage the player has shown can win one, the running stage challenge
// is given up and the side challenge started from the idle field. The damage shown is that of
// the last stage wave won: ten of its monsters inside the challenge time. Main thread only.

#include <cstdint>

namespace game {
class IdleGqManager;
}  // namespace game

namespace idle_sim {

class SideChallenges {
 public:
  // Share of the shown damage a side challenge may need.
  static constexpr double kMargin = 0.8;

  // One decision step; true when it acted on the field (gave up a wave or started a challenge).
  bool Step(game::IdleGqManager& field);

  [[nodiscard]] std::int64_t towersStarted() const { return m_towers; }
  [[nodiscard]] std::int64_t forestsStarted() const { return m_forests; }

 private:
  // Hit points the player can destroy within one challenge time, by the last stage won.
  [[nodiscard]] double ShownDamage();
  [[nodiscard]] static bool TowerDue(const game::IdleGqManager& field, double damage);
  // The pet-forest level to run, or 0.
  [[nodiscard]] static std::int32_t ForestLevel(double damage);

  // ShownDamage of the last stage it was worked out for (the tables do not change).
  std::int32_t m_shownFor = -1;
  double m_shown = 0.0;
  std::int64_t m_towers = 0;
  std::int64_t m_forests = 0;
};

}  // namespace idle_sim

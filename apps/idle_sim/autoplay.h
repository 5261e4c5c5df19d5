#pragma once
// The simulator's player: what a player does with the game's systems between frames. It taps
// the field when a manual shot is allowed (as often as its habits say), watches the ads its
// habits allow, levels the cheapest affordable arrow, and starts a stage challenge when the idle
// field dies fast enough for a wave to fall within its 30 seconds. Main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "apps/idle_sim/pet_cj_play.h"
#include "apps/idle_sim/player_kind.h"
#include "apps/idle_sim/side_challenges.h"
#include "apps/idle_sim/weapon_rune_play.h"

namespace game {
class IdleGqManager;
}  // namespace game

namespace idle_sim {

class Autoplay {
 public:
  // Part of a wave's hit points the measured damage rate must cover in 30 s before a try.
  static constexpr double kWaveMargin = 1.25;
  // Seconds of idle kills the damage rate is measured over.
  static constexpr double kWindowSeconds = 10.0;
  // Seconds to wait after a lost wave before measuring again.
  static constexpr double kRetrySeconds = 20.0;
  static constexpr int kMaxLevelUpsPerStep = 200;

  // `fanAngle`: the angle between arrows the player sets at the start of each session; none
  // leaves the game's.
  explicit Autoplay(PlayerHabits habits = {}, std::optional<float> fanAngle = 0.0f)
      : m_habits(habits), m_fanAngle(fanAngle) {}

  // A new session (the game scene was loaded again; its clock starts at 0).
  void BeginSession();
  // One decision step at game time `now` (seconds since the session began); once per frame.
  void Step(double now);

  [[nodiscard]] std::int64_t levelUps() const { return m_levelUps; }
  [[nodiscard]] std::int64_t challengesStarted() const { return m_challenges; }
  [[nodiscard]] const SideChallenges& sideChallenges() const { return m_side; }
  // Weapons, shop, runes and strengthening.
  [[nodiscard]] const WeaponRunePlay& weaponRunes() const { return m_weaponRunes; }
  // Pets, achievements and the daily gift.
  [[nodiscard]] const PetCjPlay& petsAndAchievements() const { return m_petCj; }

 private:
  void Tap();
  void WatchAds();
  void LevelArrows();
  void MaybeChallenge(double now, game::IdleGqManager& field);
  // Idle hit points destroyed per second over the window (0 until the window is full).
  [[nodiscard]] double IdleDamageRate(double now) const;

  struct KillSample {
    double time;
    std::int64_t kills;
    double hp;  // hit points of one idle monster at that time
  };
  PlayerHabits m_habits;
  std::optional<float> m_fanAngle;
  int m_tapChances = 0;
  std::array<int, 3> m_boostAds{};  // speed, damage, gold ads this session
  std::deque<KillSample> m_samples;
  std::int64_t m_lastKills = 0;
  std::int64_t m_lastLost = 0;
  double m_idleSince = 0.0;
  double m_retryAt = 0.0;
  double m_nextLevelCheck = 0.0;
  bool m_wasIdle = true;
  std::int64_t m_levelUps = 0;
  std::int64_t m_challenges = 0;
  SideChallenges m_side;
  WeaponRunePlay m_weaponRunes;
  PetCjPlay m_petCj;
};

}  // namespace idle_sim

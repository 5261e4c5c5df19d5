#pragma once
// Plays the simulated sessions: each one starts the game as a player would (a fresh world, the
// network time, the game scene loading the save, the offline reward claimed), lets the autoplay
// policy play for a while and closes the game with its save. Between sessions the network clock
// moves on by the time away, so the game's own rules pay for it (offline reward, a new day).

#include <cstdint>
#include <optional>
#include <string>

#include "apps/idle_sim/autoplay.h"
#include "apps/idle_sim/player_kind.h"
#include "apps/idle_sim/progress_tracker.h"

namespace idle_sim {

struct SimOptions {
  double seconds = 3600.0;                // one continuous session (without days)
  std::int32_t days = 0;                  // 0: one session of `seconds`
  double sessionHours = 2.0;              // with days: play per day; the rest of the day is away
  double startUtcSeconds = 1767225600.0;  // 2026-01-01 00:00:00 UTC
  std::uint32_t seed = 1;
  std::string dataDir;  // the save's folder, ending in '/'
  std::string assetsDir;
  PlayerKind player = PlayerKind::Diligent;
};

// The state at the end of the last session, taken while its game scene still existed.
struct SimEnd {
  std::int32_t stage = 0;
  double gold = 0.0;
  std::int32_t diamonds = 0;
  std::int32_t killPoints = 0;
  std::int64_t kills = 0;  // over every session
  std::int64_t volleys = 0;
  std::int64_t projectiles = 0;
  std::int64_t won = 0;
  std::int64_t lost = 0;
  std::int64_t frames = 0;
  double playSeconds = 0.0;      // game time played over every session
  double timelineSeconds = 0.0;  // play and time away
  std::int32_t sessions = 0;
  std::int64_t offlineClaims = 0;
  WeaponRunePlay::Report weaponRunes;
  PetCjPlay::Report pets;
};

class SessionRunner {
 public:
  SessionRunner(const SimOptions& options, Autoplay& player, ProgressTracker& tracker)
      : m_options(options), m_player(player), m_tracker(tracker) {}

  // Plays every session; throws std::runtime_error when the game cannot start.
  SimEnd Run();

 private:
  void PlaySession(std::int32_t day, double timelineSeconds, double seconds, SimEnd& end);

  const SimOptions& m_options;
  Autoplay& m_player;
  ProgressTracker& m_tracker;
};

}  // namespace idle_sim

#pragma once
// Watches a simulated player's progress across sessions: when each stage milestone and each
// system was first reached, the longest time a stage held in the first hours of play, and one
// trace row per minute of play with the events of that minute. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/idle_gq_manager.h"

namespace idle_sim {

class Autoplay;

class ProgressTracker {
 public:
  static constexpr std::array<std::int32_t, 8> kMilestones = {10, 50, 100, 200, 500, 1000, 2000, 4000};
  // The systems whose first use is reported, in report order.
  static const std::vector<std::string>& Systems();
  // Stage holds count only within this much play.
  static constexpr double kHoldWindowSeconds = 3.0 * 3600.0;

  // `trace`: where the rows go (null: no trace). The header is written at once.
  explicit ProgressTracker(std::ostream* trace);

  // A session begins at `playSeconds` of play on day `day` (1 first); `events` are what
  // happened at its start (the offline reward, a new day).
  void BeginSession(double playSeconds, std::int32_t day, const std::vector<std::string>& events);
  // Once per frame while the game scene runs; `playSeconds` counts play over every session.
  void Observe(double playSeconds, const Autoplay& player);
  // The end of a session (the last part-minute is not written).
  void EndSession(double playSeconds);

  struct FirstReach {
    std::optional<double> playSeconds;
    std::optional<std::int32_t> day;
  };
  [[nodiscard]] const std::map<std::int32_t, FirstReach>& milestones() const { return m_milestones; }
  [[nodiscard]] const std::map<std::string, FirstReach>& firstUse() const { return m_firstUse; }
  [[nodiscard]] double longestStageHold() const { return m_longestHold; }

 private:
  void Note(std::string event) { m_events.push_back(std::move(event)); }
  void Reach(FirstReach& r, double playSeconds, const std::string& event);
  // The current stage's hold ends at `playSeconds`; the part within the window counts.
  void CloseHold(double playSeconds);
  void CheckSystems(double playSeconds, const Autoplay& player);
  void WriteRow(double playSeconds);

  std::ostream* m_trace;
  std::map<std::int32_t, FirstReach> m_milestones;
  std::map<std::string, FirstReach> m_firstUse;
  std::vector<std::string> m_events;
  std::int32_t m_day = 1;
  double m_nextRow = 60.0;
  double m_nextSystemCheck = 0.0;
  std::int32_t m_stage = -1;
  double m_stageSince = 0.0;
  double m_longestHold = 0.0;
  game::IdleGqManager::Stats m_seen;  // this session's counts seen so far
  std::int64_t m_minuteWon = 0;       // waves won and lost since the last row
  std::int64_t m_minuteLost = 0;
};

}  // namespace idle_sim

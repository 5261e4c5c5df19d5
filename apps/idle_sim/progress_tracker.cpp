/*
 * Turns frame-by-frame observations of the game into first-reach times, the longest stage hold and
 * a minute-by-minute trace. Stage changes are checked on every observation, systems about once per
 * second of play and rows once per minute. Things worth telling are queued as event texts and
 * emptied into the next row. Play time runs on across sessions, while the field's win and loss
 * counts are compared with a snapshot that is cleared when a session begins.
 */
#include "apps/idle_sim/progress_tracker.h"

#include <algorithm>
#include <cstdio>

#include "apps/idle_sim/autoplay.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/idle_fw_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "game/progression/idle_weapon_manager.h"

namespace idle_sim {
namespace {

using game::IdleResType;

// The column order must match the order in which WriteRow streams its values.
constexpr const char* kTraceHeader =
    "day,play_minute,stage,gold,diamonds,kill_points,card_soul,pet_essence,pet_keys,tower_keys,"
    "rebirth_pills,arrow_levels,weapon_levels,pets,runes,tower_floor,event\n";

std::string Whole(double v) {
  // Prints without decimals or an exponent; snprintf cuts anything beyond 47 characters rather
  // than overrunning the buffer.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::string ArrowLevels() {
  std::string out;
  const game::IdleManager& manager = game::IdleManager::GetInstance();
  for (int i = 0; i < game::IdleConfig::ArrowTypesCount; ++i) {
    const game::IdleArrowData& arrow = manager.GetArrowByIdx(i);
    if (i > 0) out += '|';
    // The bar keeps the list within one comma-separated column, and a locked arrow shows a dash,
    // as in 12|3|-.
    out += arrow.IsUnlock ? std::to_string(arrow.Lev) : "-";
  }
  return out;
}

std::string WeaponLevels() {
  std::string out;
  for (const game::WeaponConfigData& w : game::IdleWeaponManager::GetInstance().GetAllWeaponData()) {
    if (!out.empty()) out += '|';
    out += std::to_string(w.m_curLev);
  }
  return out;
}

std::int64_t WeaponLevelSum() {
  std::int64_t sum = 0;
  for (const game::WeaponConfigData& w : game::IdleWeaponManager::GetInstance().GetAllWeaponData()) sum += w.m_curLev;
  return sum;
}

}  // namespace

const std::vector<std::string>& ProgressTracker::Systems() {
  // CheckSystems looks its entries up by these exact names. A name used there but not listed here
  // would add an extra entry to the first-use map.
  static const std::vector<std::string> systems = {"arrow_2", "arrow_3", "arrow_4", "arrow_5",       "arrow_6",
                                                   "arrow_7", "weapons", "runes",   "strengthening", "pet_levels",
                                                   "skills",  "forest",  "tower"};
  return systems;
}

ProgressTracker::ProgressTracker(std::ostream* trace) : m_trace(trace) {
  // Entries are made in advance, so milestones and systems that are not reached still appear, with
  // empty times.
  for (std::int32_t m : kMilestones) m_milestones[m] = {};
  for (const std::string& s : Systems()) m_firstUse[s] = {};
  if (m_trace) *m_trace << kTraceHeader;
}

void ProgressTracker::BeginSession(double playSeconds, std::int32_t day, const std::vector<std::string>& events) {
  m_day = day;
  // The snapshot starts from zero with the session, so that the first check counts the field's
  // totals in full.
  m_seen = {};
  for (const std::string& e : events) Note(e);
  m_nextSystemCheck = playSeconds;
  m_stageSince = std::min(m_stageSince, playSeconds);
}

void ProgressTracker::Reach(FirstReach& r, double playSeconds, const std::string& event) {
  // Only the first call has an effect, which lets callers repeat the check freely and puts the
  // event in the trace once.
  if (r.playSeconds) return;
  r.playSeconds = playSeconds;
  r.day = m_day;
  Note(event);
}

void ProgressTracker::Observe(double playSeconds, const Autoplay& player) {
  const std::int32_t stage = game::IdleManager::GetInstance().GetGqId();
  if (stage != m_stage) {
    // The old stage's hold must be closed before its number and start time are overwritten.
    CloseHold(playSeconds);
    m_stage = stage;
    m_stageSince = playSeconds;
    // A jump can pass several milestones: going from stage 9 to 120 reaches 10, 50 and 100 at the
    // same moment.
    for (auto& [milestone, reach] : m_milestones)
      if (stage >= milestone) Reach(reach, playSeconds, "stage " + std::to_string(milestone));
  }
  // Systems are checked before the row is written, so what is found now goes into this minute's
  // events.
  if (playSeconds >= m_nextSystemCheck) {
    CheckSystems(playSeconds, player);
    m_nextSystemCheck = playSeconds + 1.0;
  }
  if (playSeconds >= m_nextRow) {
    WriteRow(playSeconds);
    // Adding to the due time, not to the present time, keeps rows on the 60-second grid even when
    // a frame lands a little late.
    m_nextRow += 60.0;
  }
}

void ProgressTracker::CheckSystems(double playSeconds, const Autoplay& player) {
  const game::IdleManager& manager = game::IdleManager::GetInstance();
  for (int i = 1; i < game::IdleConfig::ArrowTypesCount; ++i)
    if (manager.GetArrowByIdx(i).IsUnlock)
      Reach(m_firstUse["arrow_" + std::to_string(i + 1)], playSeconds, "unlock arrow " + std::to_string(i + 1));
  // The sum passes the number of weapons once levels exceed an average of one: with 5 weapons a
  // sum of 5 does not count and 6 does.
  if (WeaponLevelSum() > static_cast<std::int64_t>(game::IdleWeaponManager::GetInstance().GetAllWeaponData().size()))
    Reach(m_firstUse["weapons"], playSeconds, "first weapon level");
  if (player.weaponRunes().runeDraws() > 0) Reach(m_firstUse["runes"], playSeconds, "first rune");
  if (player.weaponRunes().strengthenAttempts() > 0)
    Reach(m_firstUse["strengthening"], playSeconds, "first strengthening");
  if (player.petsAndAchievements().petLevelUps() > 0) Reach(m_firstUse["pet_levels"], playSeconds, "first pet level");
  if (player.petsAndAchievements().skillsLearned() > 0) Reach(m_firstUse["skills"], playSeconds, "first pet skill");
  if (const game::IdleGqManager* field = game::IdleGqManager::Find()) {
    const game::IdleGqManager::Stats& s = field->stats();
    // Adds only what is new since the last check: 12 waves won against 10 seen adds 2 to the
    // minute.
    m_minuteWon += s.wavesWon - m_seen.wavesWon;
    m_minuteLost += s.wavesLost - m_seen.wavesLost;
    if (s.towersWon > m_seen.towersWon) {
      Note("tower won");
      Reach(m_firstUse["tower"], playSeconds, "first tower floor");
    }
    if (s.petWon > m_seen.petWon) {
      Note("forest won");
      Reach(m_firstUse["forest"], playSeconds, "first forest win");
    }
    m_seen = s;
  }
}

// The stage and its start time stay as they are, so a hold goes on into the next session; closing
// it again later only compares a longer span with the maximum.
void ProgressTracker::EndSession(double playSeconds) { CloseHold(playSeconds); }

void ProgressTracker::CloseHold(double playSeconds) {
  // The end is cut at the window's 10800 seconds: a hold from 10000 to 12000 counts as 800. A
  // stage of -1 means none has been seen yet.
  if (m_stage >= 0 && m_stageSince < kHoldWindowSeconds)
    m_longestHold = std::max(m_longestHold, std::min(playSeconds, kHoldWindowSeconds) - m_stageSince);
}

void ProgressTracker::WriteRow(double playSeconds) {
  if (m_trace == nullptr) {
    // Events are dropped even without a trace, or the queue would grow for the whole run.
    m_events.clear();
    m_minuteWon = m_minuteLost = 0;
    return;
  }
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  const game::IdleGqManager* field = game::IdleGqManager::Find();
  // The minute's totals become events before the queue is joined, so they land in this row.
  if (m_minuteWon > 0) Note("waves won " + std::to_string(m_minuteWon));
  if (m_minuteLost > 0) Note("waves lost " + std::to_string(m_minuteLost));
  m_minuteWon = m_minuteLost = 0;
  std::string events;
  for (const std::string& e : m_events) events += (events.empty() ? "" : "; ") + e;
  m_events.clear();
  *m_trace << m_day << ',' << static_cast<std::int64_t>(playSeconds / 60.0) << ','
           << game::IdleManager::GetInstance().GetGqId() << ',' << Whole(wallet.GetCostNum(IdleResType::Money)) << ','
           << Whole(wallet.GetCostNum(IdleResType::Diamon)) << ',' << Whole(wallet.GetCostNum(IdleResType::KillNum))
           << ',' << Whole(wallet.GetCostNum(IdleResType::KH)) << ',' << Whole(wallet.GetCostNum(IdleResType::JingHua))
           << ',' << Whole(wallet.GetCostNum(IdleResType::Key1)) << ',' << Whole(wallet.GetCostNum(IdleResType::Key2))
           << ',' << Whole(wallet.GetCostNum(IdleResType::Key3)) << ',' << ArrowLevels() << ',' << WeaponLevels() << ','
           << game::IdlePetManager::GetInstance().GetAllPets().size() << ','
           << game::IdleFwManager::GetInstance().GetAllFwData().size() << ',' << (field ? field->GetMaxTalv() : 0)
           << ",\"" << events << "\"\n";
}

}  // namespace idle_sim

// idle_sim: runs the real game loop headless at full speed with a simulated network clock and
// an autoplay policy, and reports the progression (JSON on standard output, a CSV trace per
// minute of play). One continuous sitting (--seconds), or days of sessions with time away
// between them (--days).
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

#include "apps/idle_sim/autoplay.h"
#include "apps/idle_sim/player_kind.h"
#include "apps/idle_sim/progress_tracker.h"
#include "apps/idle_sim/session_runner.h"
#include "engine/core/debug.h"
#include "engine/resources/resources.h"
#include "game/data/data_folder_lock.h"
#include "game/session/content_check.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// "YYYY-MM-DD" as seconds since 1970-01-01 UTC at midnight; nullopt when it is no date.
std::optional<double> ParseDate(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  // The %c catches trailing text: "2026-01-01" fills three fields, while "2026-01-01x" fills four
  // and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
  // Refuses dates that have the right form but do not exist, such as 2026-02-30.
  if (!date.ok()) return std::nullopt;
  // sys_days counts whole days since 1970-01-01: 2026-01-01 is day 20454, which gives 1767225600
  // seconds.
  return static_cast<double>(std::chrono::sys_days{date}.time_since_epoch().count()) * 86400.0;
}

// Where the default save folder goes: memory (tmpfs) when the system has it, so that the
// saves' syncs cost nothing; the same save code runs either way.
fs::path ScratchRoot() {
  std::error_code ec;
  const fs::path shm("/dev/shm");
  // With an error code, is_directory answers false instead of throwing where the path is missing.
  // The access test covers a folder that exists but cannot be written to.
  if (fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
  return fs::temp_directory_path();
}

// Writes one of the two measures held in the same records: the day with days set, else the seconds
// of play. A measure without a value becomes null, so its key still shows in the report.
json Reaches(const std::map<std::string, idle_sim::ProgressTracker::FirstReach>& reaches, bool days) {
  json out = json::object();
  for (const auto& [key, r] : reaches) {
    if (days) out[key] = r.day ? json(*r.day) : json(nullptr);
    else out[key] = r.playSeconds ? json(*r.playSeconds) : json(nullptr);
  }
  return out;
}

// Joins three sources: end holds the state and totals the run finished with, player the counts of
// its own decisions, and tracker the times at which things were first reached.
json Report(const idle_sim::SimOptions& opt, const idle_sim::SimEnd& end, const idle_sim::Autoplay& player,
            const idle_sim::ProgressTracker& tracker, double wallSeconds) {
  json out;
  out["sim_seconds"] = end.playSeconds;
  out["wall_seconds"] = wallSeconds;
  // The speed-up over real time: 3600 s of play in 12 s gives 300. The test avoids dividing by
  // zero.
  out["times_real_time"] = wallSeconds > 0.0 ? end.playSeconds / wallSeconds : 0.0;
  out["frames"] = end.frames;
  out["seed"] = opt.seed;
  out["player"] = idle_sim::PlayerKindName(opt.player);
  out["days"] = opt.days;
  out["sessions"] = end.sessions;
  out["timeline_seconds"] = end.timelineSeconds;
  out["stage"] = end.stage;
  out["gold"] = end.gold;
  out["diamonds"] = end.diamonds;
  out["kill_points"] = end.killPoints;
  out["kills"] = end.kills;
  out["volleys"] = end.volleys;
  out["projectiles"] = end.projectiles;
  out["waves_won"] = end.won;
  out["waves_lost"] = end.lost;
  out["challenges_started"] = player.challengesStarted();
  // The names of the two wave counts before they were named after what they count; kept for
  // one release for readers of older reports.
  out["challenges_won"] = end.won;
  out["challenges_lost"] = end.lost;
  out["level_ups"] = player.levelUps();
  out["offline_claims"] = end.offlineClaims;
  const auto& extra = end.weaponRunes;
  out["weapon_levels"] = extra.weaponLevels;
  // The index is the quality, lowest first, so q[0] is D and q[4] is S; the pet qualities below
  // are laid out the same way.
  const auto& q = extra.runesByQuality;
  out["runes"] = {{"owned_by_quality", {{"D", q[0]}, {"C", q[1]}, {"B", q[2]}, {"A", q[3]}, {"S", q[4]}}},
                  {"socketed", extra.runesSocketed},
                  {"drawn", extra.runeDraws},
                  {"upgrades", extra.runeUpgrades}};
  out["shop_purchases"] = extra.shopPurchases;
  out["strengthen_attempts"] = extra.strengthenAttempts;
  out["strengthen_levels"] = extra.strengthenLevels;
  const auto& pets = end.pets;
  const auto& pq = pets.petsByQuality;
  out["pets"] = {
      {"owned", pets.pets},
      {"owned_by_quality",
       {{"Normal", pq[0]}, {"JingLiang", pq[1]}, {"YouXiu", pq[2]}, {"ShenHua", pq[3]}, {"ChuanShuo", pq[4]}}},
      {"created", pets.petsCreated},
      {"battle",
       {{"quality", pets.battleQuality},
        {"type", pets.battleType},
        {"level", pets.battleLevel},
        {"skills", pets.battleSkills}}},
      {"level_ups", pets.petLevelUps},
      {"skills_learned", pets.skillsLearned},
      {"refines", pets.refines},
      {"forest_runs", player.sideChallenges().forestsStarted()}};
  out["tower_runs"] = player.sideChallenges().towersStarted();
  out["achievement_tiers_claimed"] = pets.achievementTiersClaimed;
  out["daily_claims"] = pets.dailyClaims;
  out["tower_rewards"] = pets.towerRewards;
  // JSON keys are text, so stage numbers are converted first. They then sort as text, with "10"
  // before "5".
  std::map<std::string, idle_sim::ProgressTracker::FirstReach> milestones;
  for (const auto& [stage, r] : tracker.milestones()) milestones[std::to_string(stage)] = r;
  out["milestones"] = Reaches(milestones, false);
  out["milestone_days"] = Reaches(milestones, true);
  out["first_use"] = Reaches(tracker.firstUse(), false);
  out["first_use_days"] = Reaches(tracker.firstUse(), true);
  out["longest_stage_hold_seconds"] = tracker.longestStageHold();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  idle_sim::SimOptions opt;
  opt.assetsDir = IDLE_SIM_ASSETS_DIR;
  std::string dataDir, tracePath, startDate = "2026-01-01", player = "diligent";
  // Left empty unless the option is given, so that an explicit 0 can be told from no choice.
  std::optional<float> fanAngle;
  bool keepFanAngle = false, jsonOut = false, verbose = false;
  CLI::App app{"Headless balance simulator: the real game loop with an autoplay policy."};
  app.add_option("--seconds", opt.seconds, "Game time of one continuous sitting, in seconds (without --days)")
      ->check(CLI::PositiveNumber);
  app.add_option("--days", opt.days, "Play this many days: one session a day, the rest of the day away")
      ->check(CLI::Range(1, 3650));
  app.add_option("--session-hours", opt.sessionHours, "Hours of play each day (with --days)")
      ->check(CLI::Range(0.05, 24.0));
  app.add_option("--start-date", startDate, "The network clock's first day, YYYY-MM-DD (UTC midnight)");
  app.add_option("--player", player,
                 "diligent (taps, every ad), casual (fewer taps and boost ads), idle (no taps, no boost ads)")
      ->check(CLI::IsMember({"diligent", "casual", "idle"}));
  app.add_option("--fan-angle", fanAngle, "Angle between arrows the player sets (default: 0 for a diligent player)")
      ->check(CLI::Range(0.0f, 90.0f));
  app.add_flag("--keep-fan-angle", keepFanAngle, "Leave the game's angle between arrows as it is");
  app.add_option("--seed", opt.seed, "Seed of every random draw");
  app.add_option("--data-dir", dataDir,
                 "Persistent storage (the save file); default: a fresh folder in memory (/dev/shm) removed at the end");
  app.add_option("--assets", opt.assetsDir, "Content folder")->check(CLI::ExistingDirectory);
  app.add_flag("--json", jsonOut, "Print one JSON object with the results on standard output");
  app.add_option("--trace", tracePath, "CSV file with a row per minute of play (resources, levels, events)");
  app.add_flag("--verbose", verbose, "Keep the game's log lines on standard error");
  app.footer(
      "The JSON report's keys and the trace's columns are described in the README (section \"Balance simulator\").");
  // Returns from main by itself after --help or a bad option. The checks attached above run here,
  // so the code below can count on their ranges and names.
  CLI11_PARSE(app, argc, argv);

  const std::optional<double> start = ParseDate(startDate);
  if (!start) {
    std::cerr << "idle_sim: --start-date " << startDate << " is not a date YYYY-MM-DD\n";
    // Exit codes tell failures apart: 2 for a bad date, 3 for broken content, 1 for a folder,
    // lock, trace file or run that fails.
    return 2;
  }
  opt.startUtcSeconds = *start;
  // Dereferenced without a test because the option check let through just the three known names.
  opt.player = *idle_sim::ParsePlayerKind(player);
  const idle_sim::PlayerHabits habits = idle_sim::HabitsOf(opt.player);
  // --keep-fan-angle wins even over an explicit --fan-angle. Otherwise a given angle stands, and 0
  // is filled in only for a player whose habits set the angle. An empty value leaves the game's
  // own.
  if (keepFanAngle) fanAngle.reset();
  else if (!fanAngle && habits.setsFanAngle) fanAngle = 0.0f;

  if (!verbose) {
    // Drops everything below an error, and sends errors to standard error so that standard output
    // carries just the report.
    engine::Debug::SetSink([](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Error) std::cerr << line.text << '\n';
    });
  }
  // Has to come before the content check, which needs to know where the assets are.
  engine::Resources::SetAssetsRoot(opt.assetsDir);
  if (const std::vector<std::string> errors = game::ContentCheck::Run(); !errors.empty()) {
    std::cerr << "idle_sim: the game's content is broken:\n";
    for (const std::string& e : errors) std::cerr << e << '\n';
    return 3;
  }
  const bool tempDir = dataDir.empty();
  // The process id keeps simulations running side by side out of each other's saves: process 4321
  // gets "idle_sim_4321" under the scratch root.
  if (tempDir) dataDir = (ScratchRoot() / ("idle_sim_" + std::to_string(::getpid()))).string();
  std::error_code ec;
  // Clears what an earlier process with the same id may have left, so the run starts without a
  // save. The ec it sets is overwritten by create_directories, so only a failure to create the
  // folder stops the program.
  if (tempDir) fs::remove_all(dataDir, ec);
  fs::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "idle_sim: cannot create the data folder " << dataDir << ": " << ec.message() << '\n';
    return 1;
  }
  // dataDir cannot be empty here, as an empty one was replaced above, so back() is valid.
  opt.dataDir = dataDir.back() == '/' ? dataDir : dataDir + '/';
  std::string lockError;
  // Held in a local of main, so the lock lasts until the program returns and covers the whole run.
  const auto folderLock = game::DataFolderLock::Acquire(opt.dataDir, lockError);  // a game there writes the same save
  if (!folderLock) {
    std::cerr << "idle_sim: " << lockError << '\n';
    return 1;
  }
  std::ofstream trace;
  if (!tracePath.empty()) {
    trace.open(tracePath, std::ios::trunc);
    if (!trace) {
      std::cerr << "idle_sim: cannot write the trace file " << tracePath << '\n';
      return 1;
    }
  }

  // A steady clock is not moved by changes to the system time. It starts after the checks and
  // stops before the clean-up, so the speed figure covers the run itself.
  const auto wallStart = std::chrono::steady_clock::now();
  // Player, tracker and end live outside the try block because the report reads them after the
  // run.
  idle_sim::Autoplay autoplay(habits, fanAngle);
  // A null stream tells the tracker that no trace was asked for.
  idle_sim::ProgressTracker tracker(trace.is_open() ? &trace : nullptr);
  idle_sim::SimEnd end;
  int status = 0;
  try {
    end = idle_sim::SessionRunner(opt, autoplay, tracker).Run();
  } catch (const std::exception& e) {
    std::cerr << "idle_sim: " << e.what() << '\n';
    // Remembered instead of returned at once, so that the temporary folder below is removed after
    // a failed run too.
    status = 1;
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // A folder named with --data-dir is kept, so a later run can go on from its save. Errors in
  // removing the temporary one do not change the exit code.
  if (tempDir) fs::remove_all(dataDir, ec);
  if (status != 0) return status;

  if (jsonOut) {
    std::cout << Report(opt, end, autoplay, tracker, wallSeconds).dump() << '\n';
  } else {
    // The casts make the 64-bit counters match %lld whatever type std::int64_t is on the platform.
    std::printf(
        "simulated %.0f s of play in %.1f s (%lld frames, %d sessions): stage %d, kills %lld, waves won %lld, lost "
        "%lld\n",
        end.playSeconds, wallSeconds, static_cast<long long>(end.frames), end.sessions, end.stage,
        static_cast<long long>(end.kills), static_cast<long long>(end.won), static_cast<long long>(end.lost));
  }
  return 0;
}

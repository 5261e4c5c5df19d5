// idle_sim: runs the real game loop headless at full speed with a simulated network clock and
// an autoplay policy, and reports the progression (JSON on standard output, a CSV trace per
// game minute).
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "apps/idle_sim/autoplay.h"
#include "engine/backend/headless/headless_loop.h"
#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"
#include "game/core/game_scene.h"
#include "game/core/idle_bullet_creator_config.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/data/http_date.h"
#include "game/data/simulated_date_source.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace fs = std::filesystem;

namespace {

// The simulated network time at start: 2026-01-01 00:00:00 UTC. The game's clock then advances
// it with the loop's (simulated) real time.
constexpr double kStartServerTime = 1767225600.0;

struct Options {
  double seconds = 3600.0;
  std::uint32_t seed = 1;
  std::string dataDir;
  std::string assetsDir = IDLE_SIM_ASSETS_DIR;
  std::string tracePath;
  bool json = false;
  bool verbose = false;
};

struct Snapshot {
  std::int32_t stage = 0;
  double gold = 0.0;
  std::int32_t diamonds = 0;
  std::int32_t killPoints = 0;
  std::int64_t kills = 0;
  std::int64_t volleys = 0;
  std::int64_t projectiles = 0;
  std::int64_t won = 0;
  std::int64_t lost = 0;
};

Snapshot Take() {
  Snapshot s;
  const game::IdleManager& manager = game::IdleManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  s.stage = manager.m_GqId;
  s.gold = wallet.m_money;
  s.diamonds = wallet.m_diamod;
  s.killPoints = wallet.m_killNum;
  if (const auto* field = engine::Object::FindObjectOfType<game::IdleGqManager>()) {
    s.kills = field->stats().kills;
    s.won = field->stats().wavesWon;
    s.lost = field->stats().wavesLost;
  }
  if (const auto* bow = engine::Object::FindObjectOfType<game::IdleBulletCreatorConfig>()) {
    s.volleys = bow->VolleyCount();
    s.projectiles = bow->ProjectileCount();
  }
  return s;
}

std::string GoldText(double gold) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", gold);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App app{"Headless balance simulator: the real game loop with an autoplay policy."};
  app.add_option("--seconds", opt.seconds, "Game time to simulate, in seconds")->check(CLI::PositiveNumber);
  app.add_option("--seed", opt.seed, "Seed of every random draw");
  app.add_option("--data-dir", opt.dataDir,
                 "Persistent storage (the save file); default: a fresh folder removed at the end");
  app.add_option("--assets", opt.assetsDir, "Content folder")->check(CLI::ExistingDirectory);
  app.add_flag("--json", opt.json, "Print one JSON object with the results on standard output");
  app.add_option("--trace", opt.tracePath, "CSV file with a row per game minute: minute,stage,gold,kills");
  app.add_flag("--verbose", opt.verbose, "Keep the game's log lines on standard error");
  app.footer("The JSON report's keys are described in the README (section \"Balance simulator\").");
  CLI11_PARSE(app, argc, argv);

  if (!opt.verbose) {
    engine::Debug::SetSink([](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Error) std::cerr << line.text << '\n';
    });
  }

  bool tempDir = false;
  if (opt.dataDir.empty()) {
    opt.dataDir = (fs::temp_directory_path() / ("idle_sim_" + std::to_string(::getpid()))).string();
    fs::remove_all(opt.dataDir);
    tempDir = true;
  }
  std::error_code ec;
  fs::create_directories(opt.dataDir, ec);
  if (ec) {
    std::cerr << "idle_sim: cannot create the data folder " << opt.dataDir << ": " << ec.message() << '\n';
    return 1;
  }
  std::ofstream trace;
  if (!opt.tracePath.empty()) {
    trace.open(opt.tracePath, std::ios::trunc);
    if (!trace) {
      std::cerr << "idle_sim: cannot write the trace file " << opt.tracePath << '\n';
      return 1;
    }
    trace << "minute,stage,gold,kills\n";
  }

  const auto wallStart = std::chrono::steady_clock::now();
  int status = 0;
  Snapshot end;
  std::int64_t frames = 0;
  double simSeconds = 0.0;
  idle_sim::Autoplay player;
  idle_sim::WeaponRunePlay::Report extra;
  idle_sim::PetCjPlay::Report pets;
  try {
    engine::HeadlessLoop loop;
    engine::Random::InitState(opt.seed);
    engine::Resources::SetAssetsRoot(opt.assetsDir);
    std::string storage = opt.dataDir;
    if (storage.back() != '/') storage += '/';
    engine::Resources::SetPersistentDataPath(storage);
    platform::Ads::SetProvider(std::make_shared<platform::InstantAdProvider>());

    game::GameScene::Register();
    // The network clock reads a simulated web site whose date follows the loop's clock, from
    // kStartServerTime on (local time, as the clock keeps it); the device agrees with it.
    const double startUtc = kStartServerTime - static_cast<double>(game::LocalOffsetSeconds(
                                                   static_cast<std::int64_t>(kStartServerTime)));
    game::TimerCheckManager::SetDateSource(std::make_shared<game::SimulatedDateSource>(startUtc));
    game::TimerCheckManager::SetClocks([] { return kStartServerTime; }, {});
    game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
    clock.isInit = true;  // as the first cached ad does
    loop.RunUntil([&clock] { return clock.IsGetServerTime(); }, 10);
    if (!clock.IsGetServerTime()) throw std::runtime_error("the simulated network clock gave no time");
    engine::SceneManager::LoadScene(game::GameScene::kName);

    const double frameSeconds = loop.options().frameSeconds;
    const auto totalFrames = static_cast<std::int64_t>(std::ceil(opt.seconds / frameSeconds - 1e-9));
    std::int64_t nextMinute = 1;
    for (frames = 0; frames < totalFrames; ++frames) {
      loop.Step(1);
      const double now = engine::Time::timeAsDouble();
      player.Step(now);
      if (trace.is_open() && now >= 60.0 * static_cast<double>(nextMinute)) {
        const Snapshot s = Take();
        trace << nextMinute << ',' << s.stage << ',' << GoldText(s.gold) << ',' << s.kills << '\n';
        ++nextMinute;
      }
    }
    simSeconds = engine::Time::timeAsDouble();
    end = Take();
    extra = player.weaponRunes().TakeReport();
    pets = player.petsAndAchievements().TakeReport();
  } catch (const std::exception& e) {
    std::cerr << "idle_sim: " << e.what() << '\n';
    status = 1;
  }
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  platform::Ads::SetProvider(nullptr);
  game::TimerCheckManager::SetDateSource(nullptr);
  game::TimerCheckManager::SetClocks({}, {});
  if (tempDir) fs::remove_all(opt.dataDir, ec);
  if (status != 0) return status;

  if (opt.json) {
    nlohmann::json out;
    out["sim_seconds"] = simSeconds;
    out["wall_seconds"] = wallSeconds;
    out["frames"] = frames;
    out["seed"] = opt.seed;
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
    out["weapon_levels"] = extra.weaponLevels;
    const auto& q = extra.runesByQuality;
    out["runes"] = {{"owned_by_quality", {{"D", q[0]}, {"C", q[1]}, {"B", q[2]}, {"A", q[3]}, {"S", q[4]}}},
                    {"socketed", extra.runesSocketed},
                    {"drawn", extra.runeDraws},
                    {"upgrades", extra.runeUpgrades}};
    out["shop_purchases"] = extra.shopPurchases;
    out["strengthen_attempts"] = extra.strengthenAttempts;
    out["strengthen_levels"] = extra.strengthenLevels;
    const auto& pq = pets.petsByQuality;
    out["pets"] = {{"owned", pets.pets},
                   {"owned_by_quality", {{"Normal", pq[0]}, {"JingLiang", pq[1]}, {"YouXiu", pq[2]},
                                         {"ShenHua", pq[3]}, {"ChuanShuo", pq[4]}}},
                   {"created", pets.petsCreated},
                   {"battle", {{"quality", pets.battleQuality}, {"type", pets.battleType},
                               {"level", pets.battleLevel}, {"skills", pets.battleSkills}}},
                   {"level_ups", pets.petLevelUps},
                   {"skills_learned", pets.skillsLearned},
                   {"refines", pets.refines},
                   {"forest_runs", pets.petForests}};
    out["achievement_tiers_claimed"] = pets.achievementTiersClaimed;
    out["daily_claims"] = pets.dailyClaims;
    std::cout << out.dump() << '\n';
  } else {
    std::cout << "simulated " << simSeconds << " s in " << wallSeconds << " s (" << frames << " frames): stage "
              << end.stage << ", gold " << GoldText(end.gold) << ", kills " << end.kills << ", waves won "
              << end.won << ", lost " << end.lost << '\n';
  }
  return 0;
}

/*
 * Runs the simulation as a chain of game sessions, each with its own loop, clock and freshly
 * loaded scene. A session installs its hooks, waits for the network time, loads the scene, claims
 * the offline reward and then alternates game frame, player step and tracker observation. Results
 * are copied out before the closing save, and the scene and loop end with the session. Totals such
 * as kills and frames add up over sessions, while stage and wallet figures are replaced by the
 * latest ones.
 */
#include "apps/idle_sim/session_runner.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/backend/headless/headless_loop.h"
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
#include "game/progression/offline_reward.h"
#include "game/session/save_file.h"
#include "platform/ads/ads.h"

namespace idle_sim {
namespace {

constexpr double kDaySeconds = 86400.0;

// Restores the process-wide hooks a session sets, whatever happens.
struct SessionHooks {
  SessionHooks(double startUtc, double deviceLocal) {
    platform::Ads::SetProvider(std::make_shared<platform::InstantAdProvider>());
    game::TimerCheckManager::SetDateSource(std::make_shared<game::SimulatedDateSource>(startUtc));
    // The device clock stands still at the session's local start time.
    game::TimerCheckManager::SetClocks([deviceLocal] { return deviceLocal; }, {});
  }
  ~SessionHooks() {
    // Also runs when a session ends by an exception, so the hooks do not outlive it.
    platform::Ads::SetProvider(nullptr);
    game::TimerCheckManager::SetDateSource(nullptr);
    game::TimerCheckManager::SetClocks({}, {});
  }
  SessionHooks(const SessionHooks&) = delete;
  SessionHooks& operator=(const SessionHooks&) = delete;
};

// Claims the reward for the time away as the player's habits say; the claim it made, if any.
std::string ClaimOffline(bool withAd) {
  game::OfflineReward reward;
  if (!reward.ComputeFromGame()) return {};
  const std::int32_t minutes = game::IdleManager::GetInstance().GetMinutes();
  if (withAd) reward.GetForReward();
  // Reached still open when no ad was wanted or the ad claim did not close the reward; the plain
  // claim is then made. A reward still open after that yields an empty text, which the caller does
  // not count.
  if (reward.IsOpen()) reward.GetReward();
  return reward.IsOpen() ? std::string() : "offline " + std::to_string(minutes) + " min" + (withAd ? " (ad)" : "");
}

}  // namespace

SimEnd SessionRunner::Run() {
  SimEnd end;
  if (m_options.days <= 0) {
    PlaySession(1, 0.0, m_options.seconds, end);
    return end;
  }
  const double session = m_options.sessionHours * 3600.0;
  // Days start exactly 86400 seconds apart whatever the play time: day 3 starts at 172800, and 2
  // hours of play leave 22 hours away.
  for (std::int32_t day = 1; day <= m_options.days; ++day)
    PlaySession(day, static_cast<double>(day - 1) * kDaySeconds, session, end);
  return end;
}

void SessionRunner::PlaySession(std::int32_t day, double timelineSeconds, double seconds, SimEnd& end) {
  const double startUtc = m_options.startUtcSeconds + timelineSeconds;
  const double localStart =
      startUtc + static_cast<double>(game::LocalOffsetSeconds(static_cast<std::int64_t>(startUtc)));
  // Declared before the loop so that it is destroyed after it; the hooks stay in place while the
  // loop shuts down.
  SessionHooks hooks(startUtc, localStart);
  engine::HeadlessLoop loop;
  // Gives each session its own repeatable random sequence: seed 1 leads to 1, 7920, 15839 and so
  // on.
  engine::Random::InitState(m_options.seed + static_cast<std::uint32_t>(end.sessions) * 7919u);
  engine::Resources::SetAssetsRoot(m_options.assetsDir);
  engine::Resources::SetPersistentDataPath(m_options.dataDir);
  game::GameScene::Register();
  game::TimerCheckManager& clock = game::TimerCheckManager::GetInstance();
  clock.isInit = true;  // as the first cached ad does
  // The time must be known before the scene loads, because the offline reward below depends on the
  // time away.
  loop.RunUntil([&clock] { return clock.IsGetServerTime(); }, 10);
  if (!clock.IsGetServerTime()) throw std::runtime_error("the simulated network clock gave no time");
  engine::SceneManager::LoadScene(game::GameScene::kName);
  loop.Step(1);  // the scene's objects are created and the save is loaded

  std::vector<std::string> events;
  if (day > 1 || end.sessions > 0) events.push_back("day " + std::to_string(day));
  if (std::string claim = ClaimOffline(HabitsOf(m_options.player).watchesOfflineAd); !claim.empty()) {
    events.push_back(std::move(claim));
    ++end.offlineClaims;
  }
  m_tracker.BeginSession(end.playSeconds, day, events);
  m_player.BeginSession();

  const double frameSeconds = loop.options().frameSeconds;
  // Rounds up to whole frames. The small subtraction stops a quotient such as 216000.00000000003
  // from costing one extra frame.
  const auto frames = static_cast<std::int64_t>(std::ceil(seconds / frameSeconds - 1e-9));
  const double sessionStart = engine::Time::timeAsDouble();
  for (std::int64_t f = 0; f < frames; ++f) {
    loop.Step(1);
    const double now = engine::Time::timeAsDouble();
    m_player.Step(now);
    // The total is not updated until the loop ends, so adding this session's elapsed time gives
    // play time over all sessions.
    m_tracker.Observe(end.playSeconds + now - sessionStart, m_player);
  }
  const double played = engine::Time::timeAsDouble() - sessionStart;
  end.playSeconds += played;
  end.timelineSeconds = timelineSeconds + played;
  end.frames += frames;
  ++end.sessions;
  // Must follow the update of the total, since the tracker closes the stage hold at that time.
  m_tracker.EndSession(end.playSeconds);

  const game::IdleManager& manager = game::IdleManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  end.stage = manager.GetGqId();
  end.gold = wallet.Held().m_money;
  end.diamonds = wallet.Held().m_diamod;
  end.killPoints = wallet.Held().m_killNum;
  // The field belongs to this session's scene, so its counts are added to the totals, not copied
  // over them.
  if (const auto* field = engine::Object::FindObjectOfType<game::IdleGqManager>()) {
    end.kills += field->stats().kills;
    end.won += field->stats().wavesWon;
    end.lost += field->stats().wavesLost;
  }
  if (const auto* bow = engine::Object::FindObjectOfType<game::IdleBulletCreatorConfig>()) {
    end.volleys += bow->VolleyCount();
    end.projectiles += bow->ProjectileCount();
  }
  end.weaponRunes = m_player.weaponRunes().TakeReport();
  end.pets = m_player.petsAndAchievements().TakeReport();
  // Saves while the scene and hooks are still alive; the next session starts from this save.
  game::SaveFile::SaveOnExit();  // the player closes the game
}

}  // namespace idle_sim

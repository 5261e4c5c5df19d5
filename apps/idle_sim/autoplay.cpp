/*
 * Plays the game for a simulated player, one Step per frame. Taps and ads are considered each
 * frame, purchases once per second of game time, and a stage challenge last, when there is a field
 * and the side challenges do not claim the step. The challenge decision rests on a sliding window
 * of idle kills, which is thrown away whenever the field leaves its idle state. Times count from
 * the start of the session, so BeginSession has to come before a new session's first Step.
 */
#include "apps/idle_sim/autoplay.h"

#include "game/core/gq_rules.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/data/level_config.h"

namespace idle_sim {

using game::GqState;
using game::IdleResType;

// The times go back to 0 with the session's clock; a retry time kept from a long session would
// block challenges in the next one. Tap chances, level-ups and challenge counts are not reset and
// run on across sessions.
void Autoplay::BeginSession() {
  m_samples.clear();
  m_lastKills = m_lastLost = 0;
  m_idleSince = m_retryAt = m_nextLevelCheck = 0.0;
  m_wasIdle = true;
  m_boostAds = {};
  m_weaponRunes.BeginSession();
  m_petCj.BeginSession();
  if (m_fanAngle) game::IdleManager::GetInstance().SetArrowRotate(*m_fanAngle);
}

void Autoplay::Step(double now) {
  Tap();
  WatchAds();
  game::IdleGqManager* field = game::IdleGqManager::Find();
  if (now >= m_nextLevelCheck) {
    // Runs before LevelArrows, which asks the same object how many kill points to hold back.
    m_weaponRunes.Step(field != nullptr ? field->stats().kills : 0);
    m_petCj.Step();
    LevelArrows();
    m_nextLevelCheck = now + 1.0;
  }
  if (field == nullptr) return;
  if (m_side.Step(*field)) return;
  MaybeChallenge(now, *field);
}

void Autoplay::Tap() {
  game::IdleManager& manager = game::IdleManager::GetInstance();
  if (m_habits.tapEveryNthChance <= 0 || manager.GetClickTimer() > 0.0f) return;
  // Counts only steps where a manual shot was possible: with a habit of 3, the third, sixth and
  // ninth chances shoot.
  if (++m_tapChances % m_habits.tapEveryNthChance == 0) manager.Playe();
}

void Autoplay::WatchAds() {
  game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  const game::IdleResManager::Holdings& held = wallet.Held();
  if (m_habits.watchesDiamondAds && held.m_watchTimer <= 0.0f && held.m_watchVideoNum < held.m_maxWatchVideo)
    wallet.WatchDiamonds();
  // A negative limit means no limit and 0 means no boost ads; with 2, the third request of a
  // session is refused. A boost still running is not renewed.
  auto boost = [this](int kind, bool runOut, void (game::IdleResManager::*watch)()) {
    if (!runOut) return;
    if (m_habits.boostAdsPerSession >= 0 && m_boostAds[static_cast<std::size_t>(kind)] >= m_habits.boostAdsPerSession)
      return;
    ++m_boostAds[static_cast<std::size_t>(kind)];
    (game::IdleResManager::GetInstance().*watch)();
  };
  boost(0, wallet.Held().m_speedTimer <= 0.0, &game::IdleResManager::WatchSpeed);
  boost(1, wallet.Held().m_doubleDamageTimer <= 0.0, &game::IdleResManager::WatchDoubleDamage);
  boost(2, wallet.Held().m_doubleMoneyTimer <= 0.0, &game::IdleResManager::WatchDoubleMoney);
}

void Autoplay::LevelArrows() {
  game::IdleManager& manager = game::IdleManager::GetInstance();
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  // Buys one level per pass and then looks at prices and wallet again, since the purchase changes
  // both. The cap bounds the work of one step.
  for (int n = 0; n < kMaxLevelUpsPerStep; ++n) {
    int best = -1;
    std::int32_t bestPrice = 0;
    for (int idx = 0; idx < game::IdleConfig::ArrowTypesCount; ++idx) {
      const game::IdleArrowData& arrow = manager.GetArrowByIdx(idx);
      if (!arrow.IsUnlock || arrow.IsMaxLv()) continue;
      const game::ArrowConfigData price = manager.GetSpendData(static_cast<std::int32_t>(arrow.m_type), arrow.Lev);
      const auto type = static_cast<IdleResType>(price.m_type);
      // Diamonds are kept for rerolls and the shop; levels are bought with gold and kill points.
      if (type == IdleResType::Diamon || !wallet.HasEncough(type, price.m_num)) continue;
      // Kill points saved for weapons stay put.
      if (type == IdleResType::KillNum && wallet.GetCostNum(type) - price.m_num < m_weaponRunes.KillPointReserve()) {
        continue;
      }
      if (best < 0 || price.m_num < bestPrice) {
        best = idx;
        bestPrice = price.m_num;
      }
    }
    if (best < 0) return;
    manager.UpSkill(best);
    ++m_levelUps;
  }
}

// Kills between the oldest and newest sample, times the newest hit points, over the time between
// them: 50 kills of 20 hit points in 10 s give 100 per second.
double Autoplay::IdleDamageRate(double now) const {
  if (m_samples.size() < 2 || now - m_idleSince < kWindowSeconds) return 0.0;
  const KillSample& first = m_samples.front();
  const KillSample& last = m_samples.back();
  const double span = last.time - first.time;
  if (span <= 0.0) return 0.0;
  return static_cast<double>(last.kills - first.kills) * last.hp / span;
}

void Autoplay::MaybeChallenge(double now, game::IdleGqManager& field) {
  const game::IdleGqManager::Stats& stats = field.stats();
  const bool idle = field.GetState() == GqState::Idle;
  // A changed counter is how a lost wave is noticed. This stands before the idle test so that the
  // wait starts even if the field is not idle yet.
  if (stats.wavesLost != m_lastLost) {
    m_lastLost = stats.wavesLost;
    m_retryAt = now + kRetrySeconds;
  }
  if (!idle) {
    m_wasIdle = false;
    // Kills made during a wave must not count towards the idle rate, so the window starts afresh.
    m_samples.clear();
    m_lastKills = stats.kills;
    return;
  }
  if (!m_wasIdle) {
    m_wasIdle = true;
    m_idleSince = now;
  }
  const std::int32_t stage = game::IdleManager::GetInstance().GetGqId();
  const game::LevelConfig& row = game::LevelConfig::ConfigMap().at(stage);
  m_samples.push_back({now, stats.kills, static_cast<double>(row.hp)});
  while (!m_samples.empty() && now - m_samples.front().time > kWindowSeconds) m_samples.pop_front();
  m_lastKills = stats.kills;
  if (now < m_retryAt) return;
  const double wave =
      static_cast<double>(game::GqRules::kWaveSize) * row.bosshp * game::GqRules::ChallengeHpFactor(stage);
  // A wave of 2400 hit points needs 1.25 * 2400 = 3000, which is a rate of 100 per second over a
  // 30-second challenge. While the window is not full the rate is 0 and no challenge starts.
  if (IdleDamageRate(now) * game::GqRules::kChallengeSeconds >= kWaveMargin * wave) {
    field.OnClickChallenge();
    ++m_challenges;
    m_samples.clear();
  }
}

}  // namespace idle_sim

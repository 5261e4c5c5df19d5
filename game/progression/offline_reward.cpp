/*
 * Works out a reward from minutes away and stage, then pays it out once. Computing fills the
 * amounts and opens the reward; both the plain claim and the ad claim end in Pay, which closes it
 * again. The open flag is what the two claims share, so whichever pays first leaves nothing for
 * the other.
 */
#include "game/progression/offline_reward.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/grant_gate.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "infra/broadcast_center.h"
#include "infra/idle_event.h"
#include "platform/ads/ads.h"

namespace game {
namespace {

// Multiplies in 64 bits, where two 32-bit factors fit, and then clamps, so a large reward stops at
// the int32 limit instead of wrapping.
std::int32_t Times(std::int32_t value, std::int32_t factor) {
  const std::int64_t v = static_cast<std::int64_t>(value) * factor;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void OfflineReward::Compute(std::int32_t minutes, std::int32_t gqId) {
  const std::int32_t m = std::clamp(minutes, 0, kMaxMinutes);
  // Stage 4 gives 4^1.5 = 8, so 60 minutes there earn 6 * 60 * 8 = 2880 gold, 90 diamonds, 360
  // kill points and 6 pets.
  const std::int32_t p = TruncToInt32(std::pow(static_cast<float>(gqId), 1.5f));
  m_rewardMoney = Times(Times(6, m), p);
  m_rewardDialmonds = TruncToInt32(1.5 * m);
  m_rewardArrow = 6 * m;
  m_rewardPet = m / 10;
  m_open = true;
}

bool OfflineReward::ComputeFromGame() {
  const IdleManager& game = IdleManager::GetInstance();
  // The loader sets m_minutes only when more than ten minutes passed, so 10 means 10.x minutes.
  if (game.GetMinutes() < kMinMinutes) return false;
  Compute(game.GetMinutes(), game.GetGqId());
  return true;
}

std::string OfflineReward::PetText() const { return "宠物数量:" + std::to_string(m_rewardPet); }
std::string OfflineReward::ArrowText() const { return "杀敌数量:" + std::to_string(m_rewardArrow); }

std::int32_t OfflineReward::AdMoney() const { return Times(m_rewardMoney, kAdFactor); }

bool OfflineReward::GetReward() {
  return Pay(m_rewardMoney, m_rewardDialmonds, m_rewardArrow, m_rewardMoney, m_rewardArrow, m_rewardPet);
}

void OfflineReward::GetForReward() {
  if (!m_open) return;
  // The callback may run after this object is gone. m_alive dies with the object, so the weak
  // pointer has expired by then and `this` is not touched.
  platform::Ads::PlayAd([this, alive = std::weak_ptr<int>(m_alive)] {
    if (!alive.expired()) OnWatchDiamondsSuccess();
  });
}

bool OfflineReward::OnWatchDiamondsSuccess() {
  // A plain reward of 2880 gold and 6 pets pays 28800 gold, counts 14400 towards the achievement
  // and creates 30 pets. Pay tests the open flag again, so a reward claimed while the ad was
  // playing is not paid twice.
  return Pay(AdMoney(), Times(m_rewardDialmonds, kAdFactor), Times(m_rewardArrow, kAdFactor),
             Times(m_rewardMoney, kAdCountFactor), Times(m_rewardArrow, kAdCountFactor),
             Times(m_rewardPet, kAdCountFactor));
}

bool OfflineReward::Pay(std::int32_t money, std::int32_t diamonds, std::int32_t arrows, std::int32_t cjMoney,
                        std::int32_t cjArrows, std::int32_t pets) {
  if (!m_open) return false;
  // The reward stays open while the wallet would refuse it, so nothing is lost.
  if (!WalletAcceptsGrants(IdleResType::Money)) return false;
  IdleResManager& wallet = IdleResManager::GetInstance();
  wallet.AddCostItem(IdleResType::Money, money);
  wallet.AddCostItem(IdleResType::Diamon, diamonds);
  wallet.AddCostItem(IdleResType::KillNum, arrows);
  IdleCjManager& cj = IdleCjManager::GetInstance();
  cj.AddCjNum(IdleCjType::获取金币, cjMoney);
  cj.AddCjNum(IdleCjType::发射箭矢, cjArrows);
  IdlePetManager& roster = IdlePetManager::GetInstance();
  for (std::int32_t i = 0; i < pets; ++i) roster.CreatePet();
  // Cleared only after the payments; from here on a further claim stops at the first test of Pay.
  m_open = false;
  // Claimed: a second panel of the same run offers nothing.
  IdleManager::GetInstance().ClearMinutes();
  // Sent once after the loop, when the new pets are already in the roster. A reward for under ten
  // minutes has 0 pets and sends nothing here.
  if (pets > 0) infra::BroadcastCenter::BoradCast(infra::IdleEvent::RefreshPet);
  return true;
}

}  // namespace game

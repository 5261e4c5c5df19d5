/*
 * Turns panel presses into claims on IdleCjManager: a press is checked first so that a refusal
 * shows its toast, then the manager pays and marks the claim. A paid claim broadcasts RefreshPet
 * whatever the reward was. The doubled daily gift is split in two, with one check before the ad
 * and the payment in the ad's callback.
 */
#include "game/progression/cj_rules.h"

#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "infra/broadcast_center.h"
#include "infra/idle_event.h"
#include "platform/ads/ads.h"

namespace game {
namespace {

bool Refuse(const char* text) {
  IdleManager::GetInstance().ShowMsg(text, IdleColor::Red());
  return false;
}

void RefreshPets() { infra::BroadcastCenter::BoradCast(infra::IdleEvent::RefreshPet); }

}  // namespace

bool CjRules::GetReward(std::int32_t id) {
  IdleCjManager& cj = IdleCjManager::GetInstance();
  const IdleCjConfigData* data = cj.GetCjDataById(id);
  if (data == nullptr || !data->isCanGet()) return Refuse("条件未达成！");
  // After the check above, false means that the wallet refused gold or diamonds; the tier stays
  // open.
  const bool paid = cj.GetReward(id);
  if (paid) RefreshPets();
  return paid;
}

bool DailyRules::GetReward() {
  IdleCjManager& cj = IdleCjManager::GetInstance();
  if (cj.IsGetCurDaily()) return Refuse(IdleCjManager::kDailyTaken);
  const bool paid = cj.GetDailyReward();
  if (paid) RefreshPets();
  return paid;
}

void DailyRules::GetDoubleDailyReward() {
  if (IdleCjManager::GetInstance().IsGetCurDaily()) {
    Refuse(IdleCjManager::kDailyTaken);
    return;
  }
  platform::Ads::PlayAd([] {
    IdleCjManager& cj = IdleCjManager::GetInstance();
    // The day may have been claimed while the ad played; the flag check inside pays nothing then.
    if (cj.GetDoubleDailyReward()) RefreshPets();
    // The ad counts even when the gift was claimed in the meantime and nothing was paid.
    cj.AddCjNum(IdleCjType::观看广告, 1);
  });
}

bool ReviewRules::CanTake() { return !IdleCjManager::GetInstance().IsPingLun(); }

bool ReviewRules::Take() {
  IdleCjManager& cj = IdleCjManager::GetInstance();
  if (cj.IsPingLun()) return false;
  IdlePetManager::GetInstance().AddPingLun();
  cj.MarkPingLun();
  // Pet and flag both come before the save; saving earlier would leave the reward open after a
  // reload.
  IdleManager::GetInstance().SaveByBin();
  RefreshPets();
  return true;
}

}  // namespace game

#include "platform/ads/ads.h"

#include <utility>

#include "engine/core/debug.h"

namespace platform {
namespace {

std::shared_ptr<IRewardedAdProvider>& Current() {
  static std::shared_ptr<IRewardedAdProvider> provider;
  return provider;
}

}  // namespace

void InstantAdProvider::PlayRewarded(std::function<void()> onReward) {
  ++played_;
  if (onReward) onReward();
}

std::shared_ptr<IRewardedAdProvider> Ads::SetProvider(std::shared_ptr<IRewardedAdProvider> provider) {
  return std::exchange(Current(), std::move(provider));
}

std::shared_ptr<IRewardedAdProvider> Ads::Provider() { return Current(); }

bool Ads::LoadAd() {
  const auto provider = Current();
  if (!provider) return false;
  const bool ready = provider->IsAdReady();
  if (!ready) provider->LoadAd();
  return ready;
}

void Ads::PlayAd(Action success, Action /*error*/, Action /*invalid*/, Action /*onClosed*/) {
  const auto provider = Current();
  if (LoadAd()) {
    provider->PlayRewarded(std::move(success));
    return;
  }
  engine::Debug::LogError("获取广告失败");
  LoadAd();
}

}  // namespace platform

/*
 * Keeps one rewarded ad loaded ahead and pays the caller's action once the provider verifies the
 * reward. Ads::PlayAd shows an ad if one is ready and otherwise only starts a load; the provider
 * then reports through the two listeners, which update the AdSdkManager singleton. Its ready flag
 * and the show numbers are the shared state. Comparing those numbers tells whether the cached ad
 * is the one being shown or a newer one.
 */
#include "platform/ads/ads.h"

#include <utility>

#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace platform {
namespace {

std::string Tagged(std::string_view text) { return std::string(kAdLogTag) + std::string(text); }

}  // namespace

// --- AdSdkManager ---

AdSdkManager& AdSdkManager::instance() {
  static AdSdkManager manager;
  return manager;
}

// The flag alone is not enough: the provider must still exist and confirm that its ad can be
// shown.
bool AdSdkManager::IsAdReady() const { return rewardVideoAdLoadSuccess && mAdManager && mAdManager->isReady(); }

void AdSdkManager::LoadNormalRewardAdV() {
  engine::Debug::Log(Tagged("...Load NormalReward Vertical"));
  LoadRewardAd(m_unitId, false);
}

void AdSdkManager::LoadRewardAd(const std::string& unitID, bool getExpress) {
  if (!mAdManager) {
    engine::Debug::LogWarning(Tagged("...no ad SDK"));
    return;
  }
  AdUnit unit;
  unit.codeId = unitID;
  unit.imageWidth = 1080;
  unit.imageHeight = 1920;
  unit.rewardName = "金币";
  unit.rewardAmount = 3;
  unit.userId = "user123";
  unit.mediaExtra = "media_extra";
  unit.expressIfCan = getExpress;
  unit.videoOption = mAdManager->GetRewardVideoOption();
  // Keep the provider alive for the call: a listener may replace it.
  const auto provider = mAdManager;
  provider->LoadRewardVideoAd(unit, std::make_shared<RewardVideoAdListener>());
}

// When no ad is ready, the success action is dropped uncalled and only a log line remains.
void AdSdkManager::ShowRewardAd(std::function<void()> success) {
  if (!IsAdReady()) {
    engine::Debug::Log(Tagged("...请先加载广告或等广告加载完成"));
    return;
  }
  const std::map<std::string, int> extra{{kShowExtroInfoKeySceneType, kRitSceneGameFinishRewards}};
  // Numbered before the provider is called, because its callbacks may arrive during that call and
  // compare against this number.
  const std::uint64_t showId = ++m_shows;
  const auto provider = mAdManager;
  provider->ShowRewardVideoAdWithRitScene(std::make_shared<RewardAdInteractionListener>(std::move(success), showId),
                                          extra);
  engine::Debug::Log("广告位false");
  // An ad cached while this one was on screen is the next one: it stays available.
  if (m_cachedAtShow < showId) rewardVideoAdLoadSuccess = false;
}

// Stores how many shows had started when the ad was cached. An ad cached before show 1 stores 0,
// and 0 < 1 marks it as used; one cached during show 1 stores 1 and stays available. The hook runs
// last, so it finds both fields up to date.
void AdSdkManager::OnCached() {
  rewardVideoAdLoadSuccess = true;
  m_cachedAtShow = m_shows;
  engine::Debug::Log("广告加载完成");
  if (m_cachedHook) m_cachedHook();
}

void AdSdkManager::OnShown(std::uint64_t showId) {
  if (m_cachedAtShow < showId) rewardVideoAdLoadSuccess = false;
}

// Repeats the test because a close can come after the next ad was cached; that newer ad must keep
// its flag.
void AdSdkManager::OnClosed(std::uint64_t showId) {
  if (m_cachedAtShow < showId) rewardVideoAdLoadSuccess = false;
}

// --- Listeners ---

void RewardVideoAdListener::OnRewardVideoAdLoad() { engine::Debug::Log(Tagged("...OnRewardVideoAdLoad")); }

void RewardVideoAdListener::OnRewardVideoAdCached() { AdSdkManager::instance().OnCached(); }

// Only logs: there is no retry here, so the next LoadAd call makes the new request.
void RewardVideoAdListener::OnError(int code, const std::string& message) {
  engine::Debug::LogError(
      Tagged("...OnRewardVideoAdLoadError-- code : " + std::to_string(code) + "--message : " + message));
}

void RewardAdInteractionListener::OnAdShow() {
  AdSdkManager& manager = AdSdkManager::instance();
  // Must come before LoadAd below, which requests an ad only when none is ready; the shown ad's
  // flag would otherwise hold it back.
  manager.OnShown(showId_);
  if (const auto& provider = manager.Provider()) {
    const AdShowInfo info = provider->GetShowInfo();
    engine::Debug::Log(
        Tagged("...OnAdShow network: " + info.networkId + " ecpm: " + info.preEcpm + " rit: " + info.ritId));
  }
  Ads::LoadAd();
}

// A negative verdict leaves the action in place, so a later positive one can still pay until
// OnAdClose clears it.
void RewardAdInteractionListener::OnRewardVerify(bool rewardVerify) {
  engine::Debug::Log(std::string("verify:") + (rewardVerify ? "True" : "False"));
  if (rewardVerify && success) {
    // At most once, even if the SDK repeats the verdict.
    Action action = std::exchange(success, nullptr);
    action();
  }
  Ads::LoadAd();
}

void RewardAdInteractionListener::OnAdClose() {
  success = nullptr;  // a reward not verified by now is dropped
  AdSdkManager::instance().OnClosed(showId_);
  engine::Debug::Log(Tagged("...OnAdClose"));
}

void RewardAdInteractionListener::OnRewardVerifyFail() { engine::Debug::Log(Tagged("...OnRewardVerifyFail")); }
// Finishing the video pays nothing; the reward depends on OnRewardVerify alone.
void RewardAdInteractionListener::OnVideoComplete() { engine::Debug::Log(Tagged("...OnVideoComplete")); }
void RewardAdInteractionListener::OnAdVideoBarClick() { engine::Debug::Log(Tagged("...OnAdVideoBarClick")); }
void RewardAdInteractionListener::OnSkippedVideo() { engine::Debug::Log(Tagged("...OnSkippedVideo")); }

void RewardAdInteractionListener::OnVideoError(int code, const std::string& message) {
  engine::Debug::LogError(Tagged("...OnVideoError code : " + std::to_string(code) + " message : " + message));
}

void RewardAdInteractionListener::OnViewRenderFail(int code, const std::string& message) {
  engine::Debug::LogError(Tagged("...OnViewRenderFail code : " + std::to_string(code) + " message : " + message));
}

void RewardAdInteractionListener::OnAdShowFailed(int code, const std::string& message) {
  engine::Debug::LogError(Tagged("...OnAdShowFailed code : " + std::to_string(code) + " message : " + message));
}

void RewardAdInteractionListener::OnWaterfallRitFillFail(const std::string& info) {
  engine::Debug::Log(Tagged("...OnWaterfallRitFillFail " + info));
}

// --- Ads ---

void Ads::Update() {
  // The local shared_ptr keeps the provider alive if a callback during Tick replaces it.
  if (const auto provider = AdSdkManager::instance().Provider()) provider->Tick(engine::Time::unscaledDeltaTime());
}

// Hands back the former provider so that the caller can restore it. Passing null detaches the SDK
// and starts no load.
std::shared_ptr<IRewardedAdProvider> Ads::SetProvider(std::shared_ptr<IRewardedAdProvider> provider) {
  AdSdkManager& manager = AdSdkManager::instance();
  auto previous = manager.Provider();
  manager.SetProvider(std::move(provider));
  AdSdkManager::rewardVideoAdLoadSuccess = false;  // nothing is cached at a new SDK yet
  if (manager.Provider()) LoadAd();                // which starts loading its first ad
  return previous;
}

std::shared_ptr<IRewardedAdProvider> Ads::Provider() { return AdSdkManager::instance().Provider(); }

// Returns whether an ad was ready before the call; a load started here still gives false, even if
// it finishes at once.
bool Ads::LoadAd() {
  AdSdkManager& manager = AdSdkManager::instance();
  const bool ready = manager.IsAdReady();
  if (!ready) manager.LoadNormalRewardAdV();
  return ready;
}

void Ads::PlayAd(Action success, Action /*error*/, Action /*invalid*/, Action /*onClosed*/) {
  // LoadAd doubles as the readiness test. On false the request is not queued, so the caller must
  // ask again once an ad has loaded.
  if (LoadAd()) {
    AdSdkManager::instance().ShowRewardAd(std::move(success));
    return;
  }
  engine::Debug::LogError("获取广告失败");
  LoadAd();
}

}  // namespace platform

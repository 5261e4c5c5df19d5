#pragma once
// Rewarded video ads: the front door the game calls (Ads) and the wrapper of the ad SDK
// (AdSdkManager). One rewarded ad is kept loaded; PlayAd shows it and runs the caller's reward
// action when the SDK verifies the reward. The first cached ad also runs the cached hook (the
// game starts its network clock there). Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "platform/ads/ad_sdk.h"
#include "platform/ads/stand_in_ad_provider.h"

namespace platform {

// Every diagnostic line of the ad module starts with this tag.
inline constexpr const char* kAdLogTag = "[AD]";

class AdSdkManager {
 public:
  using RewardVideoAdListener = platform::RewardVideoAdListener;
  using RewardAdInteractionListener = platform::RewardAdInteractionListener;
  static constexpr int kRitSceneGameFinishRewards = 10;  // RitSceneType_game_finish_rewards
  static constexpr const char* kShowExtroInfoKeySceneType = "ShowExtroInfoKeySceneType";
  static constexpr const char* kDefaultUnitId = "945000001";

  [[nodiscard]] static AdSdkManager& instance();

  // A rewarded ad is cached and unused, and the SDK says it is ready.
  [[nodiscard]] bool IsAdReady() const;
  void LoadNormalRewardAdV();
  void LoadRewardAd(const std::string& unitID, bool getExpress);
  // Shows the cached ad; `success` runs on a verified reward.
  void ShowRewardAd(std::function<void()> success);

  // The SDK (mAdManager); none at start: loads and shows are then only logged.
  void SetProvider(std::shared_ptr<IRewardedAdProvider> provider) { mAdManager = std::move(provider); }
  [[nodiscard]] const std::shared_ptr<IRewardedAdProvider>& Provider() const { return mAdManager; }
  // The rewarded-ad unit identifier (configuration).
  void SetUnitId(std::string unitId) { m_unitId = std::move(unitId); }
  [[nodiscard]] const std::string& UnitId() const { return m_unitId; }
  // Runs each time an ad has been cached (after the flag is set).
  void SetCachedHook(std::function<void()> hook) { m_cachedHook = std::move(hook); }

  static inline bool rewardVideoAdLoadSuccess = false;
  static inline bool interstitialAdLoadSuccess = false;

 private:
  friend class platform::RewardVideoAdListener;
  friend class platform::RewardAdInteractionListener;
  void OnCached();
  void OnShown(std::uint64_t showId);
  void OnClosed(std::uint64_t showId);

  std::shared_ptr<IRewardedAdProvider> mAdManager;
  std::string m_unitId = kDefaultUnitId;
  std::function<void()> m_cachedHook;
  std::uint64_t m_shows = 0;         // shows requested so far
  std::uint64_t m_cachedAtShow = 0;  // which show was the latest when the latest ad was cached
};

// The scene component: its creation starts loading an ad, each frame it advances the SDK.
class Ads : public engine::Behaviour<Ads> {
 public:
  using Action = std::function<void()>;

  void Awake() override { LoadAd(); }
  void Update() override;

  [[nodiscard]] static AdSdkManager& instance() { return AdSdkManager::instance(); }
  // Replaces the SDK (none at start) and starts loading an ad from it. Returns the previous one.
  static std::shared_ptr<IRewardedAdProvider> SetProvider(std::shared_ptr<IRewardedAdProvider> provider);
  [[nodiscard]] static std::shared_ptr<IRewardedAdProvider> Provider();

  // Whether an ad is ready; starts loading one when not.
  static bool LoadAd();
  // Plays an ad; `success` runs once its reward has been verified. The other three are accepted
  // and never called. With no ad ready, logs "获取广告失败" and starts a load.
  static void PlayAd(Action success, Action error = {}, Action invalid = {}, Action onClosed = {});
};

}  // namespace platform

#pragma once
// The ad mediation SDK as the game sees it: an ad unit description, the two listeners the SDK
// calls back, and the provider interface that stands for the SDK's rewarded-video object.
// Providers call the listeners on the main thread (a provider that gets its own callbacks on
// another thread hands them over first).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class AdSdkManager;

// What LoadRewardVideoAd asks for (AdUnit.Builder's fields).
struct AdUnit {
  std::string codeId;
  int imageWidth = 0;
  int imageHeight = 0;
  std::string rewardName;
  int rewardAmount = 0;
  std::string userId;
  std::string mediaExtra;
  bool expressIfCan = false;
  std::string videoOption;
};

// The SDK's report on the ad being shown.
struct AdShowInfo {
  std::string networkId;  // the winning advertiser network
  std::string preEcpm;
  std::string ritId;  // its placement id
};

// Load callbacks of one rewarded ad.
class RewardVideoAdListener {
 public:
  void OnRewardVideoAdLoad();
  void OnRewardVideoAdCached();
  void OnError(int code, const std::string& message);
};

// Show callbacks of one rewarded ad; holds the caller's reward action.
class RewardAdInteractionListener {
 public:
  using Action = std::function<void()>;
  explicit RewardAdInteractionListener(Action success, std::uint64_t showId = 0)
      : success(std::move(success)), showId_(showId) {}

  void OnAdShow();
  void OnRewardVerify(bool rewardVerify);
  void OnAdClose();
  void OnRewardVerifyFail();
  void OnVideoComplete();
  void OnAdVideoBarClick();
  void OnSkippedVideo();
  void OnVideoError(int code, const std::string& message);
  void OnViewRenderFail(int code, const std::string& message);
  void OnAdShowFailed(int code, const std::string& message);
  void OnWaterfallRitFillFail(const std::string& info);

  Action success;  // runs once, on a verified reward

 private:
  std::uint64_t showId_;
};

// The SDK's rewarded-video object (AdRewardVideoAd) with its ad-manager handle.
class IRewardedAdProvider {
 public:
  virtual ~IRewardedAdProvider() = default;
  // Requests one ad; the listener hears when it has loaded and been cached, or the error.
  virtual void LoadRewardVideoAd(const AdUnit& unit, std::shared_ptr<RewardVideoAdListener> listener) = 0;
  [[nodiscard]] virtual bool isReady() = 0;
  // Shows the cached ad; the listener hears the show, the reward verdict and the close.
  virtual void ShowRewardVideoAdWithRitScene(std::shared_ptr<RewardAdInteractionListener> listener,
                                             const std::map<std::string, int>& extraInfo) = 0;
  // The ad-manager handle's "getRewardVideoOption".
  [[nodiscard]] virtual std::string GetRewardVideoOption() { return {}; }
  [[nodiscard]] virtual AdShowInfo GetShowInfo() const { return {}; }
  // Advances providers that work with time (the stand-in's delays), once per frame.
  virtual void Tick(float /*seconds*/) {}
};

}  // namespace platform

#pragma once
// Rewarded video ads: the front door the game calls to play one ad and to run a reward action
// when it has been watched to the end. The ad itself comes from a provider behind the
// interface; without one, requests are dropped with a log line. Main thread.

#include <functional>
#include <memory>

namespace platform {

// Something that can play one rewarded ad. `onReward` runs (on the main thread) only when the
// ad was watched to the end; it may run before PlayRewarded returns.
class IRewardedAdProvider {
 public:
  virtual ~IRewardedAdProvider() = default;
  [[nodiscard]] virtual bool IsAdReady() = 0;
  virtual void LoadAd() = 0;
  virtual void PlayRewarded(std::function<void()> onReward) = 0;
};

// A stand-in that always has an ad ready and grants its reward at once (for play without an
// ad network, and for tests). Counts the ads it played.
class InstantAdProvider final : public IRewardedAdProvider {
 public:
  bool IsAdReady() override { return true; }
  void LoadAd() override {}
  void PlayRewarded(std::function<void()> onReward) override;
  [[nodiscard]] int PlayedCount() const { return played_; }

 private:
  int played_ = 0;
};

class Ads {
 public:
  using Action = std::function<void()>;

  // Replaces the provider (none at start). Returns the previous one.
  static std::shared_ptr<IRewardedAdProvider> SetProvider(std::shared_ptr<IRewardedAdProvider> provider);
  [[nodiscard]] static std::shared_ptr<IRewardedAdProvider> Provider();

  // Whether an ad is ready; starts loading one when not.
  static bool LoadAd();
  // Plays an ad; `success` runs once it has been watched to the end. The other three are
  // accepted and never called. With no ad ready, logs "获取广告失败" and starts a load.
  static void PlayAd(Action success, Action error = {}, Action invalid = {}, Action onClosed = {});
};

}  // namespace platform

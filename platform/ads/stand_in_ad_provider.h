#pragma once
// Stand-ins for the ad SDK. StandInAdProvider "loads" an ad after a configurable delay and
// "shows" it: at once (headless), or for a number of seconds during which a window can draw it
// and offer a close button (closing before the end gives no reward). Tests pick the outcome
// of loads and shows. InstantAdProvider always has an ad and rewards at once. Main thread.

#include <memory>
#include <string>

#include "platform/ads/ad_sdk.h"

namespace platform {

class StandInAdProvider : public IRewardedAdProvider {
 public:
  enum class LoadOutcome { Cached, Error };
  // Complete: watched to the end and verified; CloseEarly: closed before the end; VerifyFail:
  // watched but the reward refused; ShowFailed: the ad never appears; TimeOut: the video stops
  // with an error and is closed.
  enum class ShowOutcome { Complete, CloseEarly, VerifyFail, ShowFailed, TimeOut };

  struct Options {
    float loadDelaySeconds = 0.5f;
    // 0: a show runs to its outcome at once; more: the ad stays on screen that long (then
    // waits for Close).
    float showSeconds = 0.0f;
  };

  StandInAdProvider() : StandInAdProvider(Options{}) {}
  explicit StandInAdProvider(Options options) : options_(options) {}

  void LoadRewardVideoAd(const AdUnit& unit, std::shared_ptr<RewardVideoAdListener> listener) override;
  [[nodiscard]] bool isReady() override { return cached_; }
  void ShowRewardVideoAdWithRitScene(std::shared_ptr<RewardAdInteractionListener> listener,
                                     const std::map<std::string, int>& extraInfo) override;
  [[nodiscard]] AdShowInfo GetShowInfo() const override { return {"stand-in", "0", unit_.codeId}; }
  void Tick(float seconds) override;

  void SetLoadOutcome(LoadOutcome outcome) { loadOutcome_ = outcome; }
  void SetShowOutcome(ShowOutcome outcome) { showOutcome_ = outcome; }

  // The ad on screen (timed shows only).
  [[nodiscard]] bool Showing() const { return showing_ != nullptr; }
  [[nodiscard]] float SecondsLeft() const { return showLeft_; }
  [[nodiscard]] bool Watched() const { return showing_ != nullptr && showLeft_ <= 0.0f; }
  // The close button: before the end no reward, after it the ad just goes.
  void Close();

  [[nodiscard]] int LoadCount() const { return loads_; }
  [[nodiscard]] int ShowCount() const { return shows_; }
  [[nodiscard]] const AdUnit& LastUnit() const { return unit_; }
  [[nodiscard]] const std::map<std::string, int>& LastExtraInfo() const { return extra_; }

 private:
  void FinishLoad();
  void RunShow(const std::shared_ptr<RewardAdInteractionListener>& listener);

  Options options_;
  LoadOutcome loadOutcome_ = LoadOutcome::Cached;
  ShowOutcome showOutcome_ = ShowOutcome::Complete;
  AdUnit unit_;
  std::map<std::string, int> extra_;
  std::shared_ptr<RewardVideoAdListener> loading_;
  float loadLeft_ = 0.0f;
  bool cached_ = false;
  std::shared_ptr<RewardAdInteractionListener> showing_;
  float showLeft_ = 0.0f;
  int loads_ = 0;
  int shows_ = 0;
};

// Always ready; each show is watched and rewarded at once. Counts the ads it played.
class InstantAdProvider final : public IRewardedAdProvider {
 public:
  void LoadRewardVideoAd(const AdUnit& unit, std::shared_ptr<RewardVideoAdListener> listener) override;
  [[nodiscard]] bool isReady() override { return true; }
  void ShowRewardVideoAdWithRitScene(std::shared_ptr<RewardAdInteractionListener> listener,
                                     const std::map<std::string, int>& extraInfo) override;
  [[nodiscard]] int PlayedCount() const { return played_; }

 private:
  int played_ = 0;
};

}  // namespace platform

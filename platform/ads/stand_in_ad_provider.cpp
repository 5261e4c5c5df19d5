/*
 * Simulates an ad SDK by driving listener callbacks from its own timers. A load waits in loading_
 * until Tick runs its delay down, then fills a one-ad cache; a show empties that cache and either
 * runs to its outcome inside the call or stays in showing_ while Tick counts the seconds. In a
 * timed show the reward verdict comes from Tick and the close from Close, except that a time-out
 * closes itself. The second provider keeps no timers and reports its results before its calls
 * return.
 */
#include "platform/ads/stand_in_ad_provider.h"

#include <utility>

namespace platform {

void StandInAdProvider::LoadRewardVideoAd(const AdUnit& unit, std::shared_ptr<RewardVideoAdListener> listener) {
  ++loads_;
  unit_ = unit;
  // The request has still been counted and has replaced unit_, but its listener is dropped without
  // a callback.
  if (loading_) return;  // one ad at a time
  if (cached_) {         // the ad in the cache is reported again
    if (listener) {
      listener->OnRewardVideoAdLoad();
      listener->OnRewardVideoAdCached();
    }
    return;
  }
  loading_ = std::move(listener);
  loadLeft_ = options_.loadDelaySeconds;
  if (loadLeft_ <= 0.0f) FinishLoad();
}

void StandInAdProvider::FinishLoad() {
  // Emptying loading_ before the callbacks lets a listener start a new load from OnError without
  // being turned away as a duplicate.
  const auto listener = std::exchange(loading_, nullptr);
  if (!listener) return;
  if (loadOutcome_ == LoadOutcome::Error) {
    listener->OnError(20001, "stand-in: no fill");
    return;
  }
  listener->OnRewardVideoAdLoad();
  // Set before OnRewardVideoAdCached, so isReady() is already true when the listener hears of it.
  cached_ = true;
  listener->OnRewardVideoAdCached();
}

void StandInAdProvider::ShowRewardVideoAdWithRitScene(std::shared_ptr<RewardAdInteractionListener> listener,
                                                      const std::map<std::string, int>& extraInfo) {
  extra_ = extraInfo;
  if (!listener) return;
  if (!cached_ || showing_) {
    listener->OnAdShowFailed(40001, "stand-in: no ad to show");
    return;
  }
  if (showOutcome_ == ShowOutcome::ShowFailed) {
    listener->OnAdShowFailed(40002, "stand-in: show failed");
    return;
  }
  // The ad is used up before OnAdShow, so a load requested from a callback fetches a new ad
  // instead of reporting this one again.
  cached_ = false;
  ++shows_;
  showing_ = listener;
  showLeft_ = options_.showSeconds;
  listener->OnAdShow();
  if (options_.showSeconds <= 0.0f) RunShow(listener);
}

void StandInAdProvider::RunShow(const std::shared_ptr<RewardAdInteractionListener>& listener) {
  showing_ = nullptr;
  switch (showOutcome_) {
    case ShowOutcome::Complete:
      listener->OnVideoComplete();
      listener->OnRewardVerify(true);
      break;
    case ShowOutcome::VerifyFail:
      listener->OnVideoComplete();
      listener->OnRewardVerify(false);
      listener->OnRewardVerifyFail();
      break;
    case ShowOutcome::CloseEarly: listener->OnSkippedVideo(); break;
    case ShowOutcome::TimeOut: listener->OnVideoError(50001, "stand-in: video timed out"); break;
    case ShowOutcome::ShowFailed: break;
  }
  listener->OnAdClose();
}

void StandInAdProvider::Tick(float seconds) {
  if (loading_) {
    loadLeft_ -= seconds;
    if (loadLeft_ <= 0.0f) FinishLoad();
  }
  // The check on showLeft_ gives the verdict once: with 3 seconds and ticks of 0.5 the sixth tick
  // reaches zero, and later ticks skip this block while showing_ waits for Close.
  if (showing_ && showLeft_ > 0.0f) {
    showLeft_ -= seconds;
    if (showLeft_ <= 0.0f) {
      showLeft_ = 0.0f;
      // Watched to the end: the verdict comes now, the close when the player closes it.
      if (showOutcome_ == ShowOutcome::Complete) {
        showing_->OnVideoComplete();
        showing_->OnRewardVerify(true);
      } else if (showOutcome_ == ShowOutcome::VerifyFail) {
        showing_->OnVideoComplete();
        showing_->OnRewardVerify(false);
      } else if (showOutcome_ == ShowOutcome::TimeOut) {
        const auto listener = std::exchange(showing_, nullptr);
        listener->OnVideoError(50001, "stand-in: video timed out");
        listener->OnAdClose();
      }
    }
  }
}

void StandInAdProvider::Close() {
  // Taking the listener out first means a second Close finds nothing and returns, so OnAdClose is
  // not repeated.
  const auto listener = std::exchange(showing_, nullptr);
  if (!listener) return;
  if (showLeft_ > 0.0f) listener->OnSkippedVideo();
  showLeft_ = 0.0f;
  listener->OnAdClose();
}

void InstantAdProvider::LoadRewardVideoAd(const AdUnit& /*unit*/, std::shared_ptr<RewardVideoAdListener> listener) {
  if (!listener) return;
  listener->OnRewardVideoAdLoad();
  listener->OnRewardVideoAdCached();
}

void InstantAdProvider::ShowRewardVideoAdWithRitScene(std::shared_ptr<RewardAdInteractionListener> listener,
                                                      const std::map<std::string, int>& /*extraInfo*/) {
  ++played_;
  if (!listener) return;
  listener->OnAdShow();
  listener->OnVideoComplete();
  listener->OnRewardVerify(true);
  listener->OnAdClose();
}

}  // namespace platform

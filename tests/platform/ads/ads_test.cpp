/*
 * Plays and loads ads through Ads with a test provider in place of a real SDK, and checks when the
 * reward callback runs. Install creates the provider and must come before Tick, which uses it.
 * Ticks then advance the load and the show by hand, so each test can stop just before or just
 * after a moment that matters. AdSdkManager is a singleton, so a setting changed on it outlasts
 * the test unless it is put back.
 */
#include "platform/ads/ads.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace platform {
namespace {

using testing::AdsTest;
using Show = StandInAdProvider::ShowOutcome;

TEST_F(AdsTest, RewardOnlyAfterAVerifiedShow) {
  Install(1.0f);
  Tick(1.0f);
  ASSERT_TRUE(AdSdkManager::instance().IsAdReady());
  int rewards = 0;
  // The show time defaults to zero, so the show is over and the reward given before PlayAd
  // returns.
  Ads::PlayAd([&] { ++rewards; });
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(sdk_->ShowCount(), 1);
  EXPECT_TRUE(log_->Contains("verify:True"));
  EXPECT_TRUE(log_->Contains("广告位false"));
  EXPECT_EQ(sdk_->LastExtraInfo().at(AdSdkManager::kShowExtroInfoKeySceneType), 10);
}

TEST_F(AdsTest, NoRewardWithoutVerification) {
  for (const Show outcome : {Show::CloseEarly, Show::VerifyFail, Show::ShowFailed, Show::TimeOut}) {
    // A new provider for each outcome, so no state carries over. With no load delay an ad is ready
    // without a tick.
    Install(0.0f);
    sdk_->SetShowOutcome(outcome);
    int rewards = 0;
    Ads::PlayAd([&] { ++rewards; });
    EXPECT_EQ(rewards, 0) << static_cast<int>(outcome);
  }
}

TEST_F(AdsTest, TimedShowRewardsAtTheEndAndNotWhenClosedEarly) {
  Install(0.0f, 30.0f);
  int rewards = 0;
  Ads::PlayAd([&] { ++rewards; });
  EXPECT_TRUE(sdk_->Showing());
  // After 29 of 30 seconds nothing is paid. The next tick completes the show and gives the reward
  // while the ad is still open, and closing it afterwards must not pay again.
  Tick(1.0f, 29);
  EXPECT_EQ(rewards, 0);
  Tick(1.0f);
  EXPECT_TRUE(sdk_->Watched());
  EXPECT_EQ(rewards, 1);
  sdk_->Close();
  EXPECT_FALSE(sdk_->Showing());
  EXPECT_EQ(rewards, 1);

  Tick(1.0f);  // the next ad was loaded while this one ran
  Ads::PlayAd([&] { ++rewards; });
  ASSERT_TRUE(sdk_->Showing());
  Tick(1.0f, 10);
  sdk_->Close();  // closed before the end
  // The ad was closed after 10 seconds. Thirty more would complete it if it were still running, so
  // the unchanged count shows that the close ended it.
  Tick(1.0f, 30);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(log_->Contains("...OnSkippedVideo"));
}

TEST_F(AdsTest, NothingReadyLogsFailureAndStartsALoad) {
  Install(5.0f);
  const int loadsBefore = sdk_->LoadCount();
  int rewards = 0;
  Ads::PlayAd([&] { ++rewards; });
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(sdk_->ShowCount(), 0);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "获取广告失败"));
  EXPECT_GT(sdk_->LoadCount(), loadsBefore);
  EXPECT_TRUE(log_->Contains(std::string(kAdLogTag) + "...Load NormalReward Vertical"));
  Tick(5.0f);
  Ads::PlayAd([&] { ++rewards; });  // pressed again once the ad is there
  // A count of 1 also shows that the callback of the first press was discarded. Had it been kept
  // until the ad loaded, there would be two rewards.
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, LoadErrorIsLoggedAndRetriedByTheNextLoad) {
  Install(1.0f);
  // The load began in Install but reads the outcome when it finishes, so setting it now still
  // makes that load fail.
  sdk_->SetLoadOutcome(StandInAdProvider::LoadOutcome::Error);
  Tick(1.0f);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error,
                             std::string(kAdLogTag) + "...OnRewardVideoAdLoadError-- code : 20001--message : "));
  EXPECT_EQ(cachedHookCalls_, 0);
  sdk_->SetLoadOutcome(StandInAdProvider::LoadOutcome::Cached);
  // The result tells whether an ad is ready at the time of the call, not whether a load was
  // started. It turns true only once the tick has completed the new load.
  EXPECT_FALSE(Ads::LoadAd());  // not ready: loads again
  Tick(1.0f);
  EXPECT_TRUE(Ads::LoadAd());
  EXPECT_EQ(cachedHookCalls_, 1);
}

TEST_F(AdsTest, EveryCachedAdRunsTheHookAndTheFirstOneStartsIt) {
  Install(2.0f);
  EXPECT_EQ(cachedHookCalls_, 0);
  // Halfway through the two-second load the hook must still be silent.
  Tick(1.0f);
  EXPECT_EQ(cachedHookCalls_, 0);
  Tick(1.0f);
  EXPECT_EQ(cachedHookCalls_, 1);
  EXPECT_TRUE(log_->Contains("广告加载完成"));
}

TEST_F(AdsTest, TheNextAdStaysReadyAfterTheCloseOfTheLastOne) {
  // The next ad is cached while the last one is on screen; its close must not hide it.
  Install(1.0f, 30.0f);
  Tick(1.0f);
  int rewards = 0;
  Ads::PlayAd([&] { ++rewards; });
  // Thirty seconds finish this show and also leave ample time for the one-second load of the
  // following ad.
  Tick(1.0f, 30);
  sdk_->Close();
  EXPECT_TRUE(AdSdkManager::instance().IsAdReady());
  Ads::PlayAd([&] { ++rewards; });
  Tick(1.0f, 30);
  sdk_->Close();
  EXPECT_EQ(rewards, 2);
  EXPECT_FALSE(log_->Contains("获取广告失败"));
}

TEST_F(AdsTest, AdUnitAsBuilt) {
  // The id must be set before Install, since the load started there builds the unit checked below.
  // The last line restores the default for the tests that follow.
  AdSdkManager::instance().SetUnitId("123456");
  Install(0.0f);
  const AdUnit& u = sdk_->LastUnit();
  EXPECT_EQ(u.codeId, "123456");
  EXPECT_EQ(u.imageWidth, 1080);
  EXPECT_EQ(u.imageHeight, 1920);
  EXPECT_EQ(u.rewardName, "金币");
  EXPECT_EQ(u.rewardAmount, 3);
  EXPECT_EQ(u.userId, "user123");
  EXPECT_EQ(u.mediaExtra, "media_extra");
  EXPECT_FALSE(u.expressIfCan);
  AdSdkManager::instance().SetUnitId(AdSdkManager::kDefaultUnitId);
}

TEST_F(AdsTest, WithoutAnSdkRequestsAreDropped) {
  Ads::SetProvider(nullptr);
  int rewards = 0;
  EXPECT_FALSE(Ads::LoadAd());
  // With no provider the request ends in the usual failure log, and the callback is dropped.
  Ads::PlayAd([&] { ++rewards; });
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(log_->Contains("获取广告失败"));
}

TEST_F(AdsTest, InstantProviderRewardsEveryShow) {
  // Bypasses Install, so sdk_ stays null and Tick must not be used here. Five plays in a row pay
  // five times with no loading between them.
  auto instant = std::make_shared<InstantAdProvider>();
  Ads::SetProvider(instant);
  int rewards = 0;
  for (int i = 0; i < 5; ++i) Ads::PlayAd([&] { ++rewards; });
  EXPECT_EQ(rewards, 5);
  EXPECT_EQ(instant->PlayedCount(), 5);
}

}  // namespace
}  // namespace platform

#include "platform/ads/stand_in_ad_provider.h"

#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace platform {
namespace {

using testing::AdsTest;

TEST_F(AdsTest, StandInLoadsAfterItsDelayAndOneAdAtATime) {
  Install(0.5f);
  EXPECT_FALSE(sdk_->isReady());
  Ads::LoadAd();  // a second request while loading starts nothing new
  Tick(0.25f);
  EXPECT_FALSE(sdk_->isReady());
  Tick(0.25f);
  EXPECT_TRUE(sdk_->isReady());
  EXPECT_EQ(cachedHookCalls_, 1);
}

TEST_F(AdsTest, StandInCountsDownTheShowAndTimesOut) {
  Install(0.0f, 10.0f);
  sdk_->SetShowOutcome(StandInAdProvider::ShowOutcome::TimeOut);
  int rewards = 0;
  Ads::PlayAd([&] { ++rewards; });
  Tick(4.0f);
  EXPECT_FLOAT_EQ(sdk_->SecondsLeft(), 6.0f);
  // 4 + 6 seconds reach the 10-second show length exactly, so the show ends on this tick.
  Tick(6.0f);
  EXPECT_FALSE(sdk_->Showing());
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "...OnVideoError"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(AdsTest, ACachedAdIsReportedAgainToANewRequest) {
  Install(0.0f);
  ASSERT_TRUE(sdk_->isReady());
  AdSdkManager::rewardVideoAdLoadSuccess = false;  // as after the SDK was swapped in again
  // This call still returns false, but it reports the cached ad again, so the next call returns
  // true.
  EXPECT_FALSE(Ads::LoadAd());
  EXPECT_TRUE(Ads::LoadAd());
  EXPECT_EQ(cachedHookCalls_, 2);
}

}  // namespace
}  // namespace platform

#pragma once
// A stand-in ad SDK installed for one test, with a capture of the engine log and a count of
// the cached hook's calls; the SDK's ticks are driven by hand.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/debug.h"
#include "platform/ads/ads.h"

namespace platform::testing {

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_unique<engine::LogCapture>();
    AdSdkManager::instance().SetCachedHook([this] { ++cachedHookCalls_; });
  }
  void TearDown() override {
    Ads::SetProvider(nullptr);
    AdSdkManager::instance().SetCachedHook({});
    log_.reset();
  }
  // Installs a stand-in that loads after `loadDelay` seconds and shows for `showSeconds`.
  StandInAdProvider& Install(float loadDelay, float showSeconds = 0.0f) {
    sdk_ = std::make_shared<StandInAdProvider>(StandInAdProvider::Options{loadDelay, showSeconds});
    Ads::SetProvider(sdk_);
    return *sdk_;
  }
  void Tick(float seconds, int times = 1) {
    for (int i = 0; i < times; ++i) sdk_->Tick(seconds);
  }

  std::shared_ptr<StandInAdProvider> sdk_;
  std::unique_ptr<engine::LogCapture> log_;
  int cachedHookCalls_ = 0;
};

}  // namespace platform::testing

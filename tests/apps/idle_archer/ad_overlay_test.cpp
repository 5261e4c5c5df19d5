#include "apps/idle_archer/ad_overlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/ads/ads.h"

namespace idle_archer {
namespace {

class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdk_ = std::make_shared<platform::StandInAdProvider>(platform::StandInAdProvider::Options{0.0f, 3.0f});
    platform::Ads::SetProvider(sdk_);
    overlay_ = &AdOverlay::Create(sdk_);
  }
  void TearDown() override { platform::Ads::SetProvider(nullptr); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      sdk_->Tick(0.5f);
      world_.Tick(0.5f);
    }
  }
  static engine::ui::Button* CloseButton() { return engine::Object::FindObjectOfType<engine::ui::Button>(); }

  engine::World world_;
  std::shared_ptr<platform::StandInAdProvider> sdk_;
  AdOverlay* overlay_ = nullptr;
};

TEST_F(AdOverlayTest, CoversTheGameWhileAnAdRunsAndClosesWithItsButton) {
  Frames(1);
  EXPECT_FALSE(overlay_->Visible());
  int rewards = 0;
  platform::Ads::PlayAd([&] { ++rewards; });
  Frames(1);
  EXPECT_TRUE(overlay_->Visible());
  // One frame has already used 0.5 of the 3 seconds, so the fifth of these six brings the reward;
  // the overlay then stays until the button is pressed.
  Frames(6);  // watched to the end
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(overlay_->Visible());
  ASSERT_NE(CloseButton(), nullptr);
  EXPECT_TRUE(CloseButton()->Press());
  Frames(1);
  EXPECT_FALSE(overlay_->Visible());
}

TEST_F(AdOverlayTest, ClosingBeforeTheEndGivesNoReward) {
  int rewards = 0;
  platform::Ads::PlayAd([&] { ++rewards; });
  Frames(2);
  ASSERT_TRUE(overlay_->Visible());
  ASSERT_NE(CloseButton(), nullptr);
  CloseButton()->Press();
  // Ten frames are 5 seconds, more than the 2 that were left, so a reward wrongly given later
  // would be caught.
  Frames(10);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(overlay_->Visible());
}

}  // namespace
}  // namespace idle_archer

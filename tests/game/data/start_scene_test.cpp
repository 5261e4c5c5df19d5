#include "game/data/start_scene.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/data/simulated_date_source.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace game {
namespace {

class StartSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads_ = std::make_shared<platform::StandInAdProvider>(platform::StandInAdProvider::Options{0.5f, 0.0f});
    platform::Ads::SetProvider(ads_);
    dates_ = std::make_shared<SimulatedDateSource>(1.7e9);
    TimerCheckManager::SetDateSource(dates_);
    TimerCheckManager::SetClocks([] { return 1.7e9; }, {});
    world_ = std::make_unique<engine::World>();
    StartScene::Register();
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {});
    engine::SceneManager::LoadScene(StartScene::kName);
  }
  void TearDown() override {
    world_.reset();
    platform::Ads::SetProvider(nullptr);
    platform::AdSdkManager::instance().SetCachedHook({});
    TimerCheckManager::SetDateSource(nullptr);
    TimerCheckManager::SetClocks({}, {});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Tick(0.1f);
  }
  [[nodiscard]] static std::string Shown() {
    auto* status = engine::Object::FindObjectOfType<StartStatus>();
    return status != nullptr ? status->Shown() : std::string("(no status)");
  }

  engine::LogCapture log_;
  std::shared_ptr<platform::StandInAdProvider> ads_;
  std::shared_ptr<SimulatedDateSource> dates_;
  std::unique_ptr<engine::World> world_;
};

TEST_F(StartSceneTest, WaitsForTheFirstCachedAdThenTheNetworkTimeThenLoadsGame) {
  Frames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), StartScene::kName);
  EXPECT_EQ(Shown(), StartScene::kWaitingForAd);
  EXPECT_EQ(dates_->FetchCount(), 0);  // the clock waits for the ad
  Frames(4);                           // the ad is cached after 0.5 s
  EXPECT_TRUE(TimerCheckManager::GetInstance().isInit);
  Frames(3);
  EXPECT_TRUE(TimerCheckManager::GetInstance().IsGetServerTime());
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
  EXPECT_TRUE(engine::Object::FindObjectOfType<platform::Ads>() != nullptr);  // kept for the game
}

TEST_F(StartSceneTest, ShowsTheUrlWhenTheFirstFetchFails) {
  dates_->SetFailing(true);
  Frames(10);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), StartScene::kName);
  EXPECT_NE(Shown().find(StartScene::kNoTime), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("simulated failure"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find(dates_->Describe()), std::string::npos) << Shown();
}

}  // namespace
}  // namespace game

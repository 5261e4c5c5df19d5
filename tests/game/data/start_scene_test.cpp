/*
 * Runs the start scene frame by frame in a real World with a simulated ad provider and date
 * source, and checks what it shows and when it moves on. The order under test is ad cached, then
 * network time fetched, then the Game scene loaded. Failed and unanswered fetches must keep the
 * scene in place and tell the player how to get past it. Time passes only through Frames, at 0.1 s
 * a tick.
 */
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
  // The provider, date source and clocks are global and must be in place before LoadScene, since
  // the scene works with them from its first frames.
  void SetUp() override {
    ads_ = std::make_shared<platform::StandInAdProvider>(platform::StandInAdProvider::Options{0.5f, 0.0f});
    platform::Ads::SetProvider(ads_);
    dates_ = std::make_shared<SimulatedDateSource>(1.7e9);
    TimerCheckManager::SetDateSource(dates_);
    TimerCheckManager::SetClocks([] { return 1.7e9; }, {});
    world_ = std::make_unique<engine::World>();
    StartScene::Register();
    // An empty scene is enough, as the tests look only at the active scene's name.
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {});
    engine::SceneManager::LoadScene(StartScene::kName);
  }
  void TearDown() override {
    // The world goes first, so its objects are gone before the globals they use are reset for the
    // next test.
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

  // Constructed before SetUp runs, so it also captures what is logged while the scene loads.
  engine::LogCapture log_;
  std::shared_ptr<platform::StandInAdProvider> ads_;
  std::shared_ptr<SimulatedDateSource> dates_;
  std::unique_ptr<engine::World> world_;
};

TEST_F(StartSceneTest, WaitsForTheFirstCachedAdThenTheNetworkTimeThenLoadsGame) {
  // 0.2 s, well before the ad is cached at 0.5 s.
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
  // One second: the ad is cached halfway through and the fetch then fails.
  Frames(10);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), StartScene::kName);
  EXPECT_NE(Shown().find(StartScene::kNoTime), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("simulated failure"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find(dates_->Describe()), std::string::npos) << Shown();
}

// True only if the text has all four: both command line flags, the setting and the script.
bool NamesTheWaysOut(const std::string& text) {
  return text.find("--offline-clock") != std::string::npos && text.find("--clock-url") != std::string::npos &&
         text.find("clock_url") != std::string::npos && text.find("scripts/play") != std::string::npos;
}

TEST_F(StartSceneTest, AFailedFirstFetchNamesTheWaysOutOnScreenAndOnceInTheLog) {
  dates_->SetFailing(true);
  // Three seconds of frames after one failure, so a warning repeated per frame would push the
  // count above 1.
  Frames(30);
  EXPECT_NE(Shown().find("已放弃"), std::string::npos) << Shown();
  EXPECT_TRUE(NamesTheWaysOut(Shown())) << Shown();
  int logged = 0;
  for (const engine::LogLine& line : log_.Lines())
    if (line.level == engine::LogLevel::Warning && NamesTheWaysOut(line.text)) ++logged;
  EXPECT_EQ(logged, 1);
  EXPECT_TRUE(NamesTheWaysOut(StartScene::StillWaitingReport()));
}

// Never answers: the first fetch stays in flight.
class SilentDateSource final : public INetworkDateSource {
 public:
  // Drops the completion without calling it, so neither success nor failure is ever reported.
  void Fetch(Completion) override {}
  void Poll() override {}
  [[nodiscard]] std::string Describe() const override { return "https://slow.example/"; }
};

TEST_F(StartSceneTest, ASlowFirstFetchShowsTheTimeWaitedThenTheWaysOut) {
  // Swapping the source after the scene has loaded still works, because nothing is fetched until
  // the ad is cached.
  TimerCheckManager::SetDateSource(std::make_shared<SilentDateSource>());
  Frames(6);   // the ad is cached, the fetch starts
  Frames(25);  // 2.5 s of waiting
  // The wait is shown in whole seconds, rounded down: about 2.5 s reads as 2.
  EXPECT_NE(Shown().find("已等待 2 秒"), std::string::npos) << Shown();
  EXPECT_FALSE(NamesTheWaysOut(Shown())) << Shown();
  EXPECT_FALSE(log_.Contains("--offline-clock"));
  // The wait is now about 2.5 + 4.0 = 6.5 s, shown as 6.
  Frames(40);  // past the slow mark
  EXPECT_NE(Shown().find("已等待 6 秒"), std::string::npos) << Shown();
  EXPECT_TRUE(NamesTheWaysOut(Shown())) << Shown();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "still trying"));
}

TEST_F(StartSceneTest, NoReportAtExitOnceTheNetworkTimeArrived) {
  // Enough for the whole path, which the first test completes in nine frames.
  Frames(10);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
  EXPECT_EQ(StartScene::StillWaitingReport(), "");
}

}  // namespace
}  // namespace game

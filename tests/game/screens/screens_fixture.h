#pragma once
// Shared set-up of the screen tests: the scene "Game" loaded as the game loads it (battle field,
// main screen, every registered panel) in a fresh world, with a private storage folder (a new
// game unless a test writes a save first), a trusted network clock, seeded rolls and ads that
// finish at once. Widgets are driven by child path, as a player would press them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "game/core/game_scene.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/data/timer_check_manager.h"
#include "game/screens/main_ui.h"
#include "game/screens/screen_panel.h"
#include "game/screens/screens_scene.h"
#include "platform/ads/ads.h"
#include "platform/ads/stand_in_ad_provider.h"

namespace game::screens::testing {

class ScreensTest : public ::testing::Test {
 protected:
  static constexpr double kServerTime = 1.7e9;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("screens_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
    engine::Resources::SetPersistentDataPath(dir_.string() + "/");
    engine::Random::InitState(7);
    ads_ = std::make_shared<platform::InstantAdProvider>();
    platform::Ads::SetProvider(ads_);
  }
  void TearDown() override {
    world_.reset();
    platform::Ads::SetProvider(nullptr);
    std::filesystem::remove_all(dir_);
  }

  // A new world with the game scene loaded (and one frame run) at network time `serverTime`.
  void LoadGame(double serverTime = kServerTime) {
    world_.reset();
    world_ = std::make_unique<engine::World>();
    TimerCheckManager& clock = TimerCheckManager::GetInstance();
    clock.m_isGetServer = true;
    clock.m_ServerTime = serverTime;
    ScreensScene::Register({});
    ASSERT_TRUE(engine::SceneManager::LoadScene(GameScene::kName));
    Frames(1);
    main_ = engine::Object::FindObjectOfType<MainUI>();
    ASSERT_NE(main_, nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Tick(1.0f / 60.0f);
  }
  [[nodiscard]] MainUI& main() const { return *main_; }
  [[nodiscard]] engine::GameObject& Root() const { return main_->gameObject(); }
  // The panel registered as `name`, as built by the main screen.
  [[nodiscard]] ScreenPanel& PanelNamed(const std::string& name) const {
    ScreenPanel* p = main_->Panel(name);
    EXPECT_NE(p, nullptr) << "no panel " << name;
    return *p;
  }
  [[nodiscard]] static std::string TextAt(engine::GameObject& root, const std::string& path) {
    const auto* t = engine::ui::FindWidget<engine::ui::Text>(root, path);
    return t ? t->text : "<no text at " + path + ">";
  }
  [[nodiscard]] std::string TextAt(const std::string& path) const { return TextAt(Root(), path); }
  // The path of `child` in row `i` under a panel's row container.
  [[nodiscard]] static std::string RowPath(const char* container, std::size_t i, const std::string& child) {
    return std::string(container) + "/" + std::to_string(i) + "/" + child;
  }
  static IdleManager& manager() { return IdleManager::GetInstance(); }
  static IdleResManager& wallet() { return IdleResManager::GetInstance(); }
  [[nodiscard]] static std::string LastToast() {
    const auto& m = manager().RecentMessages();
    return m.empty() ? std::string{} : m.back().text;
  }
  [[nodiscard]] const std::filesystem::path& Dir() const { return dir_; }
  [[nodiscard]] platform::InstantAdProvider& ads() { return *ads_; }
  // Ads from `provider` from now on (the instant one is put back at the end).
  static void UseAds(std::shared_ptr<platform::IRewardedAdProvider> provider) {
    platform::Ads::SetProvider(std::move(provider));
  }
  // The panel registered as `name`, opened from the main screen when it is not open yet.
  engine::GameObject& Opened(const std::string& name) const {
    if (!PanelNamed(name).IsShown()) main_->OpenPanel(name);
    return PanelNamed(name).gameObject();
  }

 private:
  std::filesystem::path dir_;
  std::shared_ptr<platform::InstantAdProvider> ads_;
  std::unique_ptr<engine::World> world_;
  MainUI* main_ = nullptr;
};

}  // namespace game::screens::testing

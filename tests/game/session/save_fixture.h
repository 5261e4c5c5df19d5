#pragma once
// The save tests' set-up: a fresh world whose game manager loads from a private storage
// folder, a trusted network clock at a chosen time, the shipped content, the instant ad
// stand-in and a capture of the engine log.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "game/core/idle_manager.h"
#include "game/data/http_date.h"
#include "game/session/save_file.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace game::testing {

// Local seconds of a calendar date at noon.
inline double NoonOf(std::int64_t y, int m, int d) {
  return static_cast<double>(DaysFromCivil(y, m, d) * 86400 + 12 * 3600);
}

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("save_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Resources::SetPersistentDataPath(dir_.string() + "/");
    platform::Ads::SetProvider(std::make_shared<platform::InstantAdProvider>());
    engine::Random::InitState(7);
    log_ = std::make_unique<engine::LogCapture>();
    NewWorld();
  }

  void TearDown() override {
    world_.reset();
    log_.reset();
    platform::Ads::SetProvider(nullptr);
    std::filesystem::remove_all(dir_);
  }

  // Replaces the world (every manager goes with it) and creates the game at network time `now`
  // from the storage folder.
  void NewWorld(double now = NoonOf(2026, 3, 5)) {
    world_.reset();
    world_ = std::make_unique<engine::World>();
    clock().m_isGetServer = true;
    clock().m_ServerTime = now;
    (void)manager();
  }

  static IdleManager& manager() { return IdleManager::GetInstance(); }
  static TimerCheckManager& clock() { return TimerCheckManager::GetInstance(); }
  [[nodiscard]] std::string SavePath() const { return (dir_ / IdleManager::kSaveFileName).string(); }
  [[nodiscard]] std::string BackupPath() const { return SavePath() + ".bak"; }
  [[nodiscard]] const std::filesystem::path& Dir() const { return dir_; }
  [[nodiscard]] engine::LogCapture& log() { return *log_; }
  [[nodiscard]] std::string LastToast() const {
    const auto& m = manager().RecentMessages();
    return m.empty() ? std::string{} : m.back().text;
  }
  // Names in the storage folder.
  [[nodiscard]] std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace game::testing

#pragma once
// Shared set-up of the battle tests: a fresh world whose managers are created on first use, a
// private storage folder, a trusted network clock, the shipped content, scripted random rolls,
// the stand-in ad provider and a capture of the engine log. SetUp creates the game (a new game
// unless the folder holds a save); the slot rolls of that creation need no script.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "engine/core/random.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/data/timer_check_manager.h"
#include "platform/ads/ads.h"

namespace game::testing {

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("battle_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::Resources::SetPersistentDataPath(dir_.string() + "/");
    ads_ = std::make_shared<platform::InstantAdProvider>();
    platform::Ads::SetProvider(ads_);
    random_ = std::make_shared<Rolls>(*this);
    engine::Random::SetSource(random_);
    log_ = std::make_unique<engine::LogCapture>();
    NewWorld();
  }

  void TearDown() override {
    world_.reset();
    log_.reset();
    engine::Random::SetSource(nullptr);
    platform::Ads::SetProvider(nullptr);
    EXPECT_TRUE(rolls_.empty()) << rolls_.size() << " scripted rolls left over";
    std::filesystem::remove_all(dir_);
  }

  // Replaces the world (every manager goes with it), trusts the clock again at kServerTime and
  // creates the game from the storage folder.
  void NewWorld() {
    world_.reset();
    world_ = std::make_unique<engine::World>();
    clock().m_isGetServer = true;
    clock().m_ServerTime = kServerTime;
    const bool strict = !unscripted_;
    unscripted_ = true;
    (void)manager();
    unscripted_ = !strict;
  }

  static constexpr double kServerTime = 1.7e9;

  // Queues the values that the next random draws return, in order.
  void Script(std::initializer_list<int> values) { rolls_.insert(rolls_.end(), values); }
  // Draws without a scripted value give the lowest value of their range.
  void AllowUnscripted() { unscripted_ = true; }

  static IdleManager& manager() { return IdleManager::GetInstance(); }
  static IdleResManager& wallet() { return IdleResManager::GetInstance(); }
  static TimerCheckManager& clock() { return TimerCheckManager::GetInstance(); }
  [[nodiscard]] std::string LastText() const {
    const auto& m = manager().RecentMessages();
    return m.empty() ? std::string{} : m.back().text;
  }
  [[nodiscard]] std::filesystem::path SavePath() const { return dir_ / IdleManager::kSaveFileName; }
  [[nodiscard]] const std::filesystem::path& Dir() const { return dir_; }
  [[nodiscard]] platform::InstantAdProvider& ads() { return *ads_; }
  [[nodiscard]] engine::LogCapture& log() { return *log_; }

 private:
  // Scripted integer draws; float draws are not used by these rules.
  class Rolls final : public engine::RandomSource {
   public:
    explicit Rolls(BattleTest& test) : test_(test) {}
    int NextInt(int min, int max) override { return test_.NextRoll(min, max); }
    float NextFloat(float min, float /*max*/) override {
      ADD_FAILURE() << "unexpected float draw";
      return min;
    }

   private:
    BattleTest& test_;
  };

  int NextRoll(int min, int max) {
    if (rolls_.empty()) {
      if (!unscripted_) ADD_FAILURE() << "unscripted random draw in [" << min << ", " << max << ")";
      return min;
    }
    const int v = rolls_.front();
    rolls_.pop_front();
    EXPECT_GE(v, min);
    EXPECT_LT(v, max);
    return v;
  }

  std::filesystem::path dir_;
  std::deque<int> rolls_;
  bool unscripted_ = false;
  std::shared_ptr<platform::InstantAdProvider> ads_;
  std::shared_ptr<Rolls> random_;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<engine::World> world_;
};

// Ten slots of the given kind and value with their reset flags set as given.
inline std::vector<Buff> Slots(insType type, std::int32_t value, bool resettable = false) {
  Buff b;
  b.type = static_cast<std::int32_t>(type);
  b.value = value;
  b.IsUnLockReset = resettable;
  return std::vector<Buff>(IdleArrowData::kBuffCount, b);
}

}  // namespace game::testing

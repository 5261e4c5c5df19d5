// The game's executable as a player's shell sees it: one game per data folder, the signals
// that end it, settings it refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_process.h"

namespace idle_archer {
namespace {

namespace fs = std::filesystem;
using testing::GameProcess;

class IdleArcherMain : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("idle_archer_main_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A headless game paced to real time on the test's data folder, until a signal ends it.
  [[nodiscard]] std::vector<std::string> Args(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{"--headless", "--offline-clock", "--sound", "false", "--data-dir", Data()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  [[nodiscard]] std::string Data() const { return (dir_ / "data").string(); }
  [[nodiscard]] fs::path LogFile(const char* name) const { return dir_ / name; }
  [[nodiscard]] fs::path Save() const { return dir_ / "data" / "zhuwenjian.dat"; }

  fs::path dir_;
};

TEST_F(IdleArcherMain, ASecondGameOnOneDataFolderSaysItIsInUseAndLeavesTheFirstAlone) {
  GameProcess first(Args(), LogFile("first.log"));
  ASSERT_TRUE(first.WaitForLog("初始化")) << first.Log();  // in the game scene, holding the folder
  GameProcess second(Args({"--frames", "100"}), LogFile("second.log"));
  EXPECT_EQ(second.ExitCode(), 1);
  EXPECT_NE(second.Log().find("is in use by another game (process"), std::string::npos) << second.Log();
  EXPECT_FALSE(fs::exists(Save()));  // the second one wrote nothing
  first.Signal(SIGTERM);
  EXPECT_EQ(first.ExitCode(), 0);
  EXPECT_TRUE(fs::exists(Save()));
}

TEST_F(IdleArcherMain, AClosedTerminalSavesLikeTerminate) {
  GameProcess game(Args(), LogFile("game.log"));
  ASSERT_TRUE(game.WaitForLog("初始化")) << game.Log();
  game.Signal(SIGHUP);
  EXPECT_EQ(game.ExitCode(), 0) << game.Log();
  EXPECT_TRUE(fs::exists(Save()));
}

TEST_F(IdleArcherMain, AClockUrlThatIsNoUrlIsAnError) {
  GameProcess game({"--headless", "--frames", "10", "--data-dir", Data(), "--clock-url", "https://exa mple.com/"},
                   LogFile("game.log"));
  EXPECT_EQ(game.ExitCode(), 2);
  EXPECT_NE(game.Log().find("is not a usable http(s) URL"), std::string::npos) << game.Log();
}

}  // namespace
}  // namespace idle_archer

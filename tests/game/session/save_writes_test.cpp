/*
 * Exercises saving while a background writer does the file work. SaveByBin then returns true once
 * a save is handed over, so a failed write shows only at a later wait, through Finish or
 * SaveToServer. The fixture switches background mode on after the base set-up and off before the
 * base tear-down, which deletes the folder the writer uses.
 */
#include "game/session/save_writes.h"

#include <algorithm>
#include <filesystem>

#include "game/core/idle_res_manager.h"
#include "game/session/save_failure_notice.h"
#include "save_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game {
namespace {

// Saves handed to the writer thread, as the window's game writes them.
class SaveWritesTest : public testing::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    SaveWrites::UseBackground(true);
  }
  void TearDown() override {
    SaveWrites::UseBackground(false);
    SaveTest::TearDown();
  }
  static double& Money() { return game::testing::WalletState(IdleResManager::GetInstance()).m_money; }
  long Toasts() {
    return std::count_if(manager().RecentMessages().begin(), manager().RecentMessages().end(),
                         [](const ToastMessage& m) { return m.text == SaveFailureNotice::kSaveFailed; });
  }
};

TEST_F(SaveWritesTest, TheNewestSaveReachesTheFileAndClosingWaitsForIt) {
  Money() = 42.0;
  EXPECT_TRUE(manager().SaveByBin());  // queued
  Money() = 43.0;
  EXPECT_TRUE(manager().SaveByBin());
  Money() = 44.0;
  EXPECT_TRUE(SaveFile::SaveOnExit());
  // Background mode must end before the new world loads; the load then has to find 44, the last of
  // the three values.
  SaveWrites::UseBackground(false);
  NewWorld();
  EXPECT_EQ(Money(), 44.0);
}

TEST_F(SaveWritesTest, AFailedWriteIsToldOnceAndNoOlderFileIsUploaded) {
  ASSERT_TRUE(manager().SaveByBin());
  ASSERT_TRUE(SaveWrites::Finish(manager()));
  std::filesystem::remove(BackupPath());
  // A non-empty directory under the backup's name blocks the write, since no file can take that
  // name.
  std::filesystem::create_directories(Dir() / "zhuwenjian.dat.bak" / "in the way");
  Money() = 7.0;
  EXPECT_TRUE(manager().SaveByBin());  // handed over; the failure comes later
  EXPECT_FALSE(manager().SaveToServer().has_value());
  EXPECT_EQ(Toasts(), 1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "存档写入失败"));
  // Handing over still succeeds; Finish reports this second failure.
  EXPECT_TRUE(manager().SaveByBin());
  EXPECT_FALSE(SaveWrites::Finish(manager()));
  EXPECT_EQ(Toasts(), 1);  // one toast for the run of failures
  std::filesystem::remove_all(Dir() / "zhuwenjian.dat.bak");
  EXPECT_TRUE(manager().SaveToServer().has_value());  // the retry worked
}

}  // namespace
}  // namespace game

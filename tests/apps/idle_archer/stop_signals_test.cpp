#include "apps/idle_archer/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace idle_archer {
namespace {

// A loop frozen in one frame never looks at the flag: the watchdog ends the process.
void FreezeAfter(int sig) {
  InstallStopSignals(std::chrono::milliseconds(100));
  std::raise(sig);
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(StopSignalsDeathTest, AFrozenGameStillEndsOnTerminateAndHangup) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FreezeAfter(SIGTERM), ::testing::ExitedWithCode(ForcedExitStatus(SIGTERM)), "");
  EXPECT_EXIT(FreezeAfter(SIGHUP), ::testing::ExitedWithCode(ForcedExitStatus(SIGHUP)), "");
}

TEST(StopSignalsDeathTest, TheFirstSignalOnlyAsksTheLoopToStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        InstallStopSignals(std::chrono::milliseconds(60000));
        std::raise(SIGINT);
        std::exit(StopRequested().load() ? 7 : 8);  // the loop sees the flag and ends normally
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace idle_archer

/*
 * Feeds the throttle made-up time points, so minutes pass without waiting. Failures add up per
 * account, and a success or enough elapsed time takes them away again.
 */
#include "apps/idle_server/login_throttle.h"

#include <gtest/gtest.h>

namespace idle_server {
namespace {

using namespace std::chrono_literals;
using Clock = LoginThrottle::Clock;

TEST(LoginThrottle, FailuresSpreadOverMoreThanTheWindowDoNotLock) {
  LoginThrottle throttle;
  Clock::time_point t{};
  for (int i = 0; i < 10; ++i) {
    // Failures fall at 0, 16, 32, 48 and 64 s: the fifth comes after the first has left the
    // minute.
    throttle.Failed("a", t);
    EXPECT_FALSE(throttle.IsLocked("a", t)) << i;
    t += 16s;  // never five within one minute
  }
}

TEST(LoginThrottle, ASuccessForgetsTheFailures) {
  LoginThrottle throttle;
  const Clock::time_point t{};
  for (int i = 0; i < 4; ++i) throttle.Failed("a", t);
  throttle.Succeeded("a");
  // Without the reset this would be the fifth failure at one instant.
  throttle.Failed("a", t);
  EXPECT_FALSE(throttle.IsLocked("a", t));
}

TEST(LoginThrottle, ExpiredAccountsAreForgotten) {
  LoginThrottle throttle;
  const Clock::time_point t{};
  for (int i = 0; i < 5000; ++i) throttle.Failed("guess" + std::to_string(i), t);
  for (int i = 0; i < 5000; ++i) throttle.Failed("later" + std::to_string(i), t + 2min);
  EXPECT_LE(throttle.Tracked(), 5000u);  // the first guesses expired and were swept
}

}  // namespace
}  // namespace idle_server

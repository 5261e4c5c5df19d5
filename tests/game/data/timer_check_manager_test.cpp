/*
 * Drives TimerCheckManager against a local date server and checks when it trusts the game clock.
 * The first fetch sets the server time and an allowance; later checks compare the game clock with
 * the network and end trust if it runs too far ahead or if three checks fail. The fixture's
 * StartAndWait and CheckAndWait drive the requests, and the tests then read the manager's public
 * fields.
 */
#include "game/data/timer_check_manager.h"

#include <gtest/gtest.h>

#include "clock_fixture.h"
#include "engine/core/time.h"
#include "game/data/http_date.h"

namespace game {
namespace {

using testing::ClockTest;

constexpr const char* kDate = "Tue, 15 Nov 1994 08:12:31 GMT";
constexpr std::int64_t kDateUtc = 784887151;  // the same instant

// The manager keeps its times as local seconds, so the expected UTC values are shifted by the
// local offset.
double Local(std::int64_t utc) { return static_cast<double>(utc + LocalOffsetSeconds(utc)); }

TEST_F(ClockTest, WaitsForTheStartFlag) {
  ServeDate(kDate);
  // Ten seconds of game time with isInit never set: no request may go out.
  for (int i = 0; i < 20; ++i) world_->Tick(0.5f);
  EXPECT_FALSE(clock().isGo);
  EXPECT_EQ(requests_, 0);
  EXPECT_FALSE(clock().IsGetServerTime());
}

TEST_F(ClockTest, FirstFetchSetsServerTimeAllowanceAndLoadsGame) {
  ServeDate(kDate);
  device_ = Local(kDateUtc) - 3600.0;  // the device runs an hour behind
  StartAndWait();
  EXPECT_TRUE(clock().isGo);
  EXPECT_TRUE(clock().IsGetServerTime());
  EXPECT_TRUE(clock().TimerIsNormal());
  EXPECT_EQ(clock().m_ServerTime, Local(kDateUtc));
  // The 3600 s the device lags plus a margin of 100 s.
  EXPECT_EQ(clock().m_allowTime, 3700.0);
  EXPECT_EQ(clock().m_errorNum, 0);
  EXPECT_TRUE(log_->Contains(local_.Url() + " 的 GMT DATE : " + kDate));
  // The scene change takes effect on a later tick, not inside the fetch's completion.
  world_->Tick(0.001f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
  EXPECT_TRUE(engine::Object::FindObjectOfType<TimerCheckManager>() != nullptr);  // survives the load
}

TEST_F(ClockTest, ResponseWithoutDateLeavesTheClockWaiting) {
  ServeDate("");
  StartAndWait();
  EXPECT_FALSE(clock().IsGetServerTime());
  EXPECT_TRUE(log_->Contains("无法获取网络时间"));
  EXPECT_EQ(clock().m_errorNum, 0);  // a check without a date counts nothing
  EXPECT_EQ(clock().LastProblem(), "无法获取网络时间");
}

TEST_F(ClockTest, ToleratesTheAllowanceAndCatchesOneSecondMore) {
  ServeDate(kDate);
  device_ = Local(kDateUtc) - 3600.0;
  StartAndWait();
  ASSERT_EQ(clock().m_allowTime, 3700.0);

  sinceStart_ = 5000.0;  // the network saw 3000 s: the game clock leads by 2000
  ServeDate(FormatHttpDate(kDateUtc + 3000));
  CheckAndWait();
  // A lead of 5000 - 3000 = 2000 s is within the 3700 s allowance.
  EXPECT_TRUE(clock().TimerIsNormal());
  EXPECT_EQ(clock().curServerTime, Local(kDateUtc + 3000));

  // 10000 - 6299 = 3701, the smallest whole-second lead that breaks the allowance.
  sinceStart_ = 10000.0;  // the network saw 6299 s: a lead of 3701
  ServeDate(FormatHttpDate(kDateUtc + 6299));
  CheckAndWait();
  EXPECT_FALSE(clock().TimerIsNormal());
  EXPECT_TRUE(log_->Contains("本地比服务器快3701秒, 超过3700秒, 判定加速"));
  EXPECT_TRUE(clock().IsGetServerTime());  // the network time stays known
}

TEST_F(ClockTest, ThreeFailedChecksEndTrust) {
  ServeDate(kDate);
  StartAndWait();
  // An error status counts as a failure even though a valid date comes with it.
  ServeDate(kDate, 500);
  CheckAndWait();
  CheckAndWait();
  EXPECT_EQ(clock().m_errorNum, 2);
  EXPECT_TRUE(clock().TimerIsNormal());
  ServeDate("");  // answered without a date: no failure
  CheckAndWait();
  // An answer without a date leaves the count alone: it neither adds to it nor resets it.
  EXPECT_EQ(clock().m_errorNum, 2);
  EXPECT_TRUE(clock().TimerIsNormal());
  local_.Stop();  // nobody listens: the request itself fails
  CheckAndWait();
  EXPECT_EQ(clock().m_errorNum, 3);
  EXPECT_FALSE(clock().TimerIsNormal());
}

TEST_F(ClockTest, FirstCheckFinishingBeforeTheFirstFetchIsAFailure) {
  // Answers are now held until Release, which lets the test choose the order in which they arrive.
  source_->SetManual();
  ServeDate(kDate);
  clock().isInit = true;
  // Start makes two requests: index 0 is the first fetch, index 1 the check.
  ASSERT_TRUE(PumpUntil([this] { return source_->Made() == 2 && requests_ == 2; }));
  source_->Release(1);  // the check made together with the first fetch
  ASSERT_TRUE(PumpUntil([this] { return source_->Delivered() == 1; }));
  EXPECT_EQ(clock().m_errorNum, 1);
  EXPECT_FALSE(clock().IsGetServerTime());
  // The check counts as failed for want of a first server time, yet the time it read is still
  // stored.
  EXPECT_EQ(clock().curServerTime, Local(kDateUtc));
  source_->Release(0);
  ASSERT_TRUE(PumpUntil([this] { return source_->Delivered() == 2; }));
  EXPECT_TRUE(clock().IsGetServerTime());
  EXPECT_TRUE(clock().TimerIsNormal());

  ServeDate(kDate, 404);  // two more failures in the run end trust
  for (int i = 0; i < 2; ++i) {
    clock().StartServerTime();
    // Requests 2 and 3 follow the two made at start; with the earlier failure the count becomes 1
    // + 2 = 3.
    source_->Release(2 + i);
    ASSERT_TRUE(PumpUntil([&] { return source_->Delivered() == 3 + i; }));
  }
  EXPECT_EQ(clock().m_errorNum, 3);
  EXPECT_FALSE(clock().TimerIsNormal());
}

TEST_F(ClockTest, PeriodicChecksRunTenSecondsAfterStartThenEveryTwenty) {
  ServeDate(kDate);
  StartAndWait();
  EXPECT_EQ(source_->Made(), 2);
  const auto madeAfter = [&](float seconds) {
    // Quarter seconds are exact in binary, so the ticks add up without drift: 9 s is 36 ticks.
    for (int i = 0; i < static_cast<int>(seconds * 4); ++i) world_->Tick(0.25f);
    return source_->Made();
  };
  EXPECT_EQ(madeAfter(9.0f), 2);
  EXPECT_EQ(madeAfter(1.5f), 3);  // 10 s
  EXPECT_EQ(madeAfter(19.0f), 3);
  EXPECT_EQ(madeAfter(1.5f), 4);  // 30 s
  // Lets the requests still in flight finish before the test ends.
  EXPECT_TRUE(PumpUntil([this] { return source_->Delivered() == 4; }));
}

TEST_F(ClockTest, PauseNotesTheGameClockAndResumeChecksNothing) {
  ServeDate(kDate);
  StartAndWait();
  // Four seconds move the game clock on but stay short of the first periodic check at 10 s, which
  // would change the request count.
  for (int i = 0; i < 8; ++i) world_->Tick(0.5f);
  const int made = source_->Made();
  clock().OnApplicationPause(true);
  const double pausedAt = engine::Time::timeAsDouble();
  EXPECT_EQ(clock().pauseTime, pausedAt);
  // Moves the clock between pause and resume, so a resume that overwrote pauseTime would show.
  world_->Tick(0.5f);
  clock().OnApplicationPause(false);
  EXPECT_EQ(clock().pauseTime, pausedAt);  // the time of the pause, not of the resume
  EXPECT_EQ(source_->Made(), made);
  EXPECT_TRUE(clock().TimerIsNormal());
}

TEST_F(ClockTest, UnparsableDateIsAFailedFetch) {
  // The zone reads GNT instead of GMT; the rest of the date is valid.
  constexpr const char* kBad = "Tue, 15 Nov 1994 08:12:31 GNT";
  ServeDate(kBad);
  device_ = Local(kDateUtc);
  StartAndWait();
  EXPECT_FALSE(clock().IsGetServerTime());  // no trusted time, no year-1 stamp
  EXPECT_EQ(clock().m_ServerTime, 0.0);
  EXPECT_EQ(clock().m_errorNum, 1);  // the check made at start
  EXPECT_TRUE(log_->Contains(std::string("Date header does not parse: ") + kBad));
  world_->Tick(0.001f);
  EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Game");
}

TEST_F(ClockTest, UnparsableDateInACheckCountsAFailure) {
  ServeDate(kDate);
  StartAndWait();
  ASSERT_EQ(clock().m_errorNum, 0);
  // Failed checks must leave this last good time untouched.
  const double checked = clock().curServerTime;
  ServeDate("not a date");
  for (int i = 0; i < 3; ++i) CheckAndWait();
  EXPECT_EQ(clock().m_errorNum, 3);
  EXPECT_EQ(clock().curServerTime, checked);
  EXPECT_FALSE(clock().TimerIsNormal());
}

}  // namespace
}  // namespace game

/*
 * Tests a logger that queues messages on three levels and delivers them, stamped, to the
 * subscribers of that level. A log call only queues its text, so the tests log, call Flush and
 * then read what the captures gathered. Queues, limits and subscribers are static and shared by
 * the tests, so each test has to leave them as it found them.
 */
#include "net/share/ndebug.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/share/log_capture.h"

namespace net {
namespace {

using Capture = test::LogCapture;

// Text after the "[stamp] " prefix.
std::string Body(const std::string& line) {
  // Only the first "] " is searched, so "[stamp] a] b" gives "a] b"; a line without the prefix
  // comes back whole.
  const auto pos = line.find("] ");
  return pos == std::string::npos ? line : line.substr(pos + 2);
}

std::string Numbered(char prefix, int i) {
  std::string s(1, prefix);
  s.append(std::to_string(i));
  return s;
}

class NDebugTest : public ::testing::Test {
 protected:
  // Delivers what earlier code left queued, so it cannot land in this test's captures.
  void SetUp() override { ASSERT_TRUE(NDebug::Flush()); }
  void TearDown() override {
    // Resuming comes first, so a test that ended while paused does not hand a paused logger to the
    // next one.
    NDebug::Resume();
    EXPECT_TRUE(NDebug::Flush());
  }
};

TEST(NDebug, StampRepeatsMinuteAndSecondWithoutLeadingZeros) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  t.tm_sec = 4;
  // The tail is minute then second, unpadded: 7 and 4 give "74", 45 and 30 give "4530".
  EXPECT_EQ(LogStamp(t), "2024-03-05 09:07:04:74");
  t.tm_hour = 23;
  t.tm_min = 45;
  t.tm_sec = 30;
  EXPECT_EQ(LogStamp(t), "2024-03-05 23:45:30:4530");
  t.tm_hour = 0;
  t.tm_min = 0;
  t.tm_sec = 0;
  EXPECT_EQ(LogStamp(t), "2024-03-05 00:00:00:00");
}

TEST(NDebug, LineIsBracketedStampThenText) {
  const std::string line = LogLine("hello");
  ASSERT_GE(line.size(), 2u);
  EXPECT_EQ(line.front(), '[');
  EXPECT_EQ(Body(line), "hello");
  const std::string stamp = line.substr(1, line.find(']') - 1);
  // Two one-digit numbers make the shortest tail, so 22 characters is the lower bound at any time
  // of day.
  EXPECT_GE(stamp.size(), std::string("2024-03-05 09:07:04:00").size());
  EXPECT_EQ(stamp[4], '-');
  EXPECT_EQ(stamp[10], ' ');
  EXPECT_EQ(stamp[19], ':');
}

TEST_F(NDebugTest, DeliversEachLevelToItsOwnSubscribers) {
  Capture log(NDebug::LogHandle()), error(NDebug::LogErrorHandle()), warning(NDebug::LogWarningHandle());
  NDebug::Log("a");
  NDebug::LogError("b");
  NDebug::LogWarning("c");
  NDebug::Log(42);
  ASSERT_TRUE(NDebug::Flush());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(Body(log.Lines()[0]), "a");
  EXPECT_EQ(Body(log.Lines()[1]), "42");
  ASSERT_EQ(error.Lines().size(), 1u);
  EXPECT_EQ(Body(error.Lines()[0]), "b");
  ASSERT_EQ(warning.Lines().size(), 1u);
  EXPECT_EQ(Body(warning.Lines()[0]), "c");
}

TEST_F(NDebugTest, MessageWithoutSubscriberIsConsumedAndNeverDelivered) {
  NDebug::Log("lost");
  // Without this flush "lost" could still be queued when the capture subscribes, and would then be
  // delivered.
  ASSERT_TRUE(NDebug::Flush());
  Capture log(NDebug::LogHandle());
  NDebug::Log("kept");
  ASSERT_TRUE(NDebug::Flush());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(Body(log.Lines()[0]), "kept");
}

TEST_F(NDebugTest, QueueAtItsLimitIsEmptiedWithoutTouchingOtherLevels) {
  Capture log(NDebug::LogHandle()), error(NDebug::LogErrorHandle());
  // Pausing lets all 150 messages pile up, which makes the count below exact.
  NDebug::Pause();
  for (int i = 0; i < 150; ++i) NDebug::LogError(Numbered('e', i));
  for (int i = 0; i < 5; ++i) NDebug::Log(Numbered('l', i));
  EXPECT_EQ(NDebug::ErrorCount(), 150u);
  NDebug::Resume();
  ASSERT_TRUE(NDebug::Flush());
  // The first pass writes one error, then finds 149 >= 100 waiting and drops them.
  ASSERT_EQ(error.Lines().size(), 1u);
  EXPECT_EQ(Body(error.Lines()[0]), "e0");
  ASSERT_EQ(log.Lines().size(), 5u);
  EXPECT_EQ(Body(log.Lines()[4]), "l4");
}

TEST_F(NDebugTest, QueueBelowItsLimitIsKept) {
  Capture warning(NDebug::LogWarningHandle());
  NDebug::Pause();
  for (int i = 0; i < 100; ++i) NDebug::LogWarning(std::to_string(i));
  NDebug::Resume();
  ASSERT_TRUE(NDebug::Flush());
  // One taken in the first pass leaves 99, below the limit.
  EXPECT_EQ(warning.Lines().size(), 100u);
}

TEST_F(NDebugTest, LimitsCanBeChanged) {
  EXPECT_EQ(NDebug::LogMax(), 100);
  EXPECT_EQ(NDebug::LogErrorMax(), 100);
  EXPECT_EQ(NDebug::LogWarningMax(), 100);
  Capture log(NDebug::LogHandle());
  // Of five messages one is written, then 4 >= 3 are waiting and are dropped, which leaves one
  // line.
  NDebug::SetLogMax(3);
  NDebug::Pause();
  for (int i = 0; i < 5; ++i) NDebug::Log(std::to_string(i));
  NDebug::Resume();
  ASSERT_TRUE(NDebug::Flush());
  // The limit is static, and the checks at the top of this test expect 100.
  NDebug::SetLogMax(100);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(NDebugTest, FailingSubscriberBecomesOneErrorMessage) {
  Capture error(NDebug::LogErrorHandle());
  const SubscriptionId bad =
      NDebug::LogHandle().Subscribe([](const std::string&) { throw std::runtime_error("boom"); });
  NDebug::Log("x");
  ASSERT_TRUE(NDebug::Flush());
  // Left subscribed, it would throw on the Log messages of later tests.
  NDebug::LogHandle().Unsubscribe(bad);
  ASSERT_EQ(error.Lines().size(), 1u);
  EXPECT_EQ(Body(error.Lines()[0]), "boom");
}

TEST_F(NDebugTest, ManyThreadsLogWithoutLoss) {
  Capture log(NDebug::LogHandle());
  // 4 threads with 20 messages each queue 80, below the limit of 100, so none may be dropped.
  NDebug::Pause();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 20; ++i) NDebug::Log("m");
    });
  for (auto& th : threads) th.join();
  NDebug::Resume();
  ASSERT_TRUE(NDebug::Flush(5000));
  EXPECT_EQ(log.Lines().size(), 80u);
}

}  // namespace
}  // namespace net

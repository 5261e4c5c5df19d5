// NetEvent: main-thread conditions and callbacks, timed events, background conditions and the
// Run queues.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "net/client/components/net_event.h"
#include "tests/net/client/udp_peer.h"

namespace net {
namespace {

using test::WaitUntil;

// Six frames are run for a condition that is done after three, so a condition kept after returning
// true would push the count past 3.
TEST(NetEvent, MainThreadConditionRunsUntilItReturnsTrue) {
  int calls = 0;
  NetEvent::AddEvent([&] { return ++calls == 3; });
  for (int frame = 0; frame < 6; ++frame) NetEvent::Update();
  EXPECT_EQ(calls, 3);
}

TEST(NetEvent, FailingMainThreadConditionIsRemoved) {
  int calls = 0;
  // The exception must neither leave Update nor keep the condition in the list: the second Update
  // would otherwise count to 2.
  NetEvent::AddEvent([&]() -> bool {
    ++calls;
    throw std::runtime_error("boom");
  });
  NetEvent::Update();
  NetEvent::Update();
  EXPECT_EQ(calls, 1);
}

TEST(NetEvent, QueuedCallbacksRunInOrderOnceDuringTheNextFrame) {
  std::vector<int> order;
  // Each callback gets its own number as the boxed argument, so `order` shows the sequence of the
  // calls. The second Update must add nothing; callbacks that stayed queued would give six
  // entries.
  for (int i = 1; i <= 3; ++i)
    NetEvent::AddMainThreadEvent([&](const std::any& v) { order.push_back(std::any_cast<int>(v)); }, i);
  NetEvent::Update();
  NetEvent::Update();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(NetEvent, TimedEventRepeatsEveryPeriodUntilItReturnsTrue) {
  std::atomic<int> calls{0};
  NetEvent::AddTaskEvent([&] { return ++calls == 3; }, 0, 5);
  ASSERT_TRUE(WaitUntil([&] { return calls.load() == 3; }));
  // The count has just reached 3, the call that returns true. The pause leaves room for a fourth
  // call, which must not come.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(calls.load(), 3);
}

TEST(NetEvent, EventsOfAGoneOwnerAreDroppedUncalled) {
  std::atomic<int> timed{0}, polled{0};
  auto owner = std::make_shared<int>(1);
  // The owner handle is taken while the object still exists and the object is released before
  // either event is added, so both events have a dead owner from their first check on.
  const OwnerAlive alive = OwnerOf(owner);
  owner.reset();
  NetEvent::AddTaskEvent(
      [&] {
        ++timed;
        return false;
      },
      0, 1, alive);
  NetEvent::AddTaskEvent(
      [&] {
        ++polled;
        return false;
      },
      alive);
  std::atomic<bool> marker{false};
  // Added last and without an owner, so it does get called, and its run shows that background
  // conditions are being worked on. Only then do the zero counts say something. It returns true to
  // be removed after that one run, because it refers to a local of this test.
  NetEvent::AddTaskEvent([&] {
    marker = true;
    return true;
  });
  ASSERT_TRUE(WaitUntil([&] { return marker.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(timed.load(), 0);
  EXPECT_EQ(polled.load(), 0);
}

TEST(NetEvent, RunQueuesCallOnceOnTheirWorkers) {
  std::atomic<int> plain{0};
  std::atomic<int> sum{0};
  std::atomic<bool> otherThread{false};
  const auto me = std::this_thread::get_id();
  NetEvent::Run([&] {
    // Stored before `plain` is raised: once the wait sees `plain` at 1, the thread comparison is
    // already there to be read.
    otherThread = std::this_thread::get_id() != me;
    ++plain;
  });
  // The parameters travel as std::any and any_cast needs the exact stored type, so both are plain
  // ints: 2 + 3 gives the 5 waited for.
  NetEvent::Run([&](const std::vector<std::any>& p) { sum = std::any_cast<int>(p[0]) + std::any_cast<int>(p[1]); },
                {std::any(2), std::any(3)});
  ASSERT_TRUE(WaitUntil([&] { return plain.load() == 1 && sum.load() == 5; }));
  EXPECT_TRUE(otherThread.load());
}

}  // namespace
}  // namespace net

/*
 * Checks how a queue runs posted tasks: in order on one thread, side by side on two, and with
 * queued work finished before Stop returns. Results and exceptions come back through the future
 * from Post, so the tests wait on futures or on Stop instead of sleeping.
 */
#include "net/server/task_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace net::server {
namespace {

TEST(TaskQueue, OneThreadRunsTasksInTheOrderPosted) {
  TaskQueue queue;
  std::vector<int> order;
  std::vector<std::shared_future<void>> done;
  for (int i = 0; i < 50; ++i) done.push_back(queue.Post([&order, i] { order.push_back(i); }));
  // Tasks run in posting order, so once the last future is ready the other 49 have run and the
  // vector can be read without a lock.
  done.back().get();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
}

TEST(TaskQueue, SeveralThreadsRunTasksSideBySide) {
  TaskQueue queue(2);
  std::promise<void> released;
  std::shared_future<void> release = released.get_future().share();
  // The first task waits for the second: only a second thread can let it finish.
  auto first = queue.Post([release] {
    // On a single thread the release could never come; the time limit turns that deadlock into an
    // exception which first.get() rethrows.
    if (release.wait_for(std::chrono::seconds(5)) != std::future_status::ready) throw std::runtime_error("alone");
  });
  (void)queue.Post([&released] { released.set_value(); });
  EXPECT_NO_THROW(first.get());
}

TEST(TaskQueue, StopRunsWhatIsQueuedAndRefusesMore) {
  TaskQueue queue;
  std::atomic<int> ran{0};
  for (int i = 0; i < 20; ++i) (void)queue.Post([&ran] { ++ran; });
  queue.Stop();
  EXPECT_EQ(ran.load(), 20);
  // A task posted after Stop is dropped: its future throws and the count stays at 20.
  auto late = queue.Post([&ran] { ++ran; });
  EXPECT_THROW(late.get(), std::future_error);
  EXPECT_EQ(ran.load(), 20);
}

TEST(TaskQueue, AFailingTaskReportsThroughItsFuture) {
  TaskQueue queue;
  auto failed = queue.Post([] { throw std::runtime_error("disk full"); });
  // Posted behind the failing task to show that the exception does not end the worker thread.
  auto next = queue.Post([] {});
  EXPECT_THROW(failed.get(), std::runtime_error);
  EXPECT_NO_THROW(next.get());
}

}  // namespace
}  // namespace net::server

/*
 * Checks that concurrent first calls share one object, and that a constructor that throws leaves
 * no instance behind, so the next call builds again. Each test has its own type, since the static
 * counters last for the whole process.
 */
#include "infra/singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace infra {
namespace {

struct Counted : Singleton<Counted> {
  static inline std::atomic<int> constructed{0};
  Counted() { ++constructed; }
  int value = 0;
};

struct FailsOnce : Singleton<FailsOnce> {
  static inline int attempts = 0;
  FailsOnce() {
    if (++attempts == 1) throw std::runtime_error("first try fails");
  }
};

TEST(Singleton, CreatesOneInstanceForAllCallers) {
  std::vector<std::thread> threads;
  std::vector<Counted*> seen(8, nullptr);
  // Each thread writes only its own element of a vector sized beforehand, so no lock is needed;
  // the joins make the writes visible to the checks.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Counted::GetInstance(); });
  for (auto& t : threads) t.join();
  for (Counted* p : seen) EXPECT_EQ(p, &Counted::Instance());
  EXPECT_EQ(Counted::constructed.load(), 1);
  Counted::Instance().value = 5;
  EXPECT_EQ(Counted::GetInstance().value, 5);
}

TEST(Singleton, AFailedConstructionIsTriedAgain) {
  EXPECT_THROW((void)FailsOnce::GetInstance(), std::runtime_error);
  EXPECT_FALSE(FailsOnce::HasInstance());
  EXPECT_NO_THROW((void)FailsOnce::GetInstance());
  EXPECT_TRUE(FailsOnce::HasInstance());
  EXPECT_EQ(FailsOnce::attempts, 2);
}

}  // namespace
}  // namespace infra

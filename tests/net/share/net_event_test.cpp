/*
 * Tests how an event calls its subscribers in order, removes them by id, and treats changes made
 * during a call and owners that are gone.
 */
#include "net/share/net_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace net {
namespace {

TEST(Event, CallsSubscribersInOrderUntilUnsubscribed) {
  Event<int> e;
  std::vector<int> calls;
  const SubscriptionId a = e.Subscribe([&](int v) { calls.push_back(v); });
  const SubscriptionId b = e.Subscribe([&](int v) { calls.push_back(v * 10); });
  EXPECT_NE(a, b);
  e.Invoke(2);
  EXPECT_TRUE(e.Unsubscribe(a));
  EXPECT_FALSE(e.Unsubscribe(a));
  e.Invoke(3);
  EXPECT_EQ(calls, (std::vector<int>{2, 20, 30}));
  // An empty handler gets id 0 and is not stored, so only b is counted.
  EXPECT_EQ(e.Subscribe(Event<int>::Handler()), 0u);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ChangesDuringInvokeApplyToTheNextInvoke) {
  Event<> e;
  int runs = 0;
  SubscriptionId self = 0;
  self = e.Subscribe([&] {
    ++runs;
    // The handler swaps itself for a new one; were that one called in the same Invoke, runs would
    // already be 2 at the first check.
    e.Unsubscribe(self);
    e.Subscribe([&] { ++runs; });
  });
  e.Invoke();
  EXPECT_EQ(runs, 1);
  e.Invoke();
  EXPECT_EQ(runs, 2);
}

TEST(Event, SweepDropsSubscribersOfGoneOwnersAndKeepsFreeFunctions) {
  Event<> e;
  int owned = 0, free = 0;
  auto owner = std::make_shared<int>(1);
  e.Subscribe(owner, [&] { ++owned; });
  e.Subscribe([&] { ++free; });
  EXPECT_EQ(e.Sweep(), 0u);
  // The event must not keep the owner alive, or this reset would not end it.
  owner.reset();
  e.Invoke();  // a gone owner's subscriber is not called even before the sweep
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(e.Sweep(), 1u);
  EXPECT_EQ(e.Count(), 1u);
  e.Invoke();
  EXPECT_EQ(free, 2);
}

}  // namespace
}  // namespace net

/*
 * Drives one subscription through listening, being copied, listening again and being destroyed,
 * and counts on a named channel how often its callback runs. The one counter carries over from
 * step to step, so each expected value builds on the one before.
 */
#include "game/screens/broadcast_subscription.h"

#include <gtest/gtest.h>

#include <memory>

#include "infra/broadcast_center.h"

namespace game::screens {
namespace {

constexpr const char* kChannel = "ScreensTestChannel";

TEST(BroadcastSubscription, ListensUntilCancelledOrGoneAndACopyStartsDeaf) {
  infra::BroadcastCenter::removeBroadCast(kChannel);
  int calls = 0;
  auto first = std::make_unique<BroadcastSubscription>();
  first->Listen(kChannel, [&] { ++calls; });  // the channel is made when missing
  infra::BroadcastCenter::BoradCast(kChannel);
  EXPECT_EQ(calls, 1);

  const BroadcastSubscription copy(*first);
  EXPECT_FALSE(copy.IsListening());
  infra::BroadcastCenter::BoradCast(kChannel);
  EXPECT_EQ(calls, 2);  // once: the copy adds no listener

  first->Listen(kChannel, [&] { calls += 10; });  // replaces the first listener
  infra::BroadcastCenter::BoradCast(kChannel);
  EXPECT_EQ(calls, 12);

  // Destroying the owner is enough to end the listening: the count stays at 12 and the channel has
  // no listener left.
  first.reset();
  infra::BroadcastCenter::BoradCast(kChannel);
  EXPECT_EQ(calls, 12);
  EXPECT_EQ(infra::BroadcastCenter::ListenerCount(kChannel), 0u);
  infra::BroadcastCenter::removeBroadCast(kChannel);
}

}  // namespace
}  // namespace game::screens

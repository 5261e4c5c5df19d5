// Broadcast: the local-network search, with a loopback address in place of the broadcast one.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "tests/net/client/client_fixture.h"

namespace net::test {
namespace {

using Broadcast = UdpClientTest;

TEST_F(Broadcast, FindsThePeerThatAnswers) {
  peer.SetOnFrame([&](const PeerFrame& f) {
    // Only a frame of the single byte 5 is answered. The handler is installed before the search
    // starts, so the first query already finds it.
    if (f.raw == Bytes{5}) peer.SendRaw(Bytes{1});
  });
  client->SetBroadcastAddress("127.0.0.1");
  std::mutex m;
  std::optional<std::pair<bool, std::string>> outcome;
  client->Broadcast(peer.Port(), [&](bool found, const std::string& address) {
    // The result may come from another thread, so the callback and the wait below take the same
    // lock.
    std::lock_guard lock(m);
    outcome.emplace(found, address);
  });
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(m);
    return outcome.has_value();
  }));
  EXPECT_EQ(*outcome, (std::pair<bool, std::string>{true, "127.0.0.1:" + std::to_string(peer.Port())}));
}

TEST_F(Broadcast, ReportsNothingFoundWhenNobodyAnswers) {
  peer.answering = false;
  client->SetBroadcastAddress("127.0.0.1");
  std::atomic<int> calls{0};
  // Starts as true so that the false checked below can only come from the callback.
  std::atomic<bool> found{true};
  client->Broadcast(peer.Port(), [&](bool f, const std::string&) {
    // Stored before the count goes up, so whoever sees one call also sees its result.
    found = f;
    ++calls;
  });
  ASSERT_TRUE(WaitUntil([&] { return calls.load() == 1; }));
  EXPECT_FALSE(found.load());
  EXPECT_GE(peer.Frames().size(), 1u);
}

}  // namespace
}  // namespace net::test

// NetBehaviour and NetworkCondition with a client connected to a loopback peer.
#include <gtest/gtest.h>

#include <atomic>

#include "net/client/components/net_behaviour.h"
#include "net/client/components/network_condition.h"
#include "tests/net/client/client_fixture.h"

namespace net::test {
namespace {

// A behaviour whose single handler only records its argument, so a test can tell registration,
// seen in the client's rpc table, from delivery, seen in `replies`.
class Panel : public NetBehaviour<Panel> {
 public:
  static void NetRpcs(RpcTable<Panel>& t) { NET_RPC(t, Panel, OnReply); }
  void OnReply(std::int32_t v) { replies.push_back(v); }
  std::vector<std::int32_t> replies;
};

class Components : public UdpClientTest {
 protected:
  // The base set-up runs first so that `client` is ready before it is published as the instance.
  // Panels are created without being handed a client, so this has to happen before a test body
  // calls Create.
  void SetUp() override {
    UdpClientTest::SetUp();
    NetClientBase::SetInstance(client);
  }
  std::size_t RegisteredReplies() { return client->Rpcs().FindRpcs("OnReply").size(); }
};

TEST_F(Components, BehaviourRegistersOnceAfterTheClientConnects) {
  auto panel = Panel::Create();
  // Gives a registration that comes too early the time to show up before the zero is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(RegisteredReplies(), 0u);
  ASSERT_TRUE(ConnectToPeer());
  ASSERT_TRUE(WaitUntil([&] { return RegisteredReplies() == 1; }));
  // A second registration of the same panel would raise the count to 2 during this pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(RegisteredReplies(), 1u);
  peer.SendCall(NetCmd::CallRpc, "OnReply", {Value(std::int32_t{4})});
  // The call sits in the client's queue until Pump runs it, so the wait has to pump on every try.
  ASSERT_TRUE(WaitUntil([&] {
    client->Pump();
    return panel->replies.size() == 1;
  }));
  panel->Send("FromPanel", {});
  EXPECT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::CallRpc) == 1; }));
}

TEST_F(Components, BehaviourDestroyedBeforeConnectRegistersNothing) {
  // The returned pointer is dropped at once, so the panel is gone before there is a connection to
  // register with.
  Panel::Create().reset();
  ASSERT_TRUE(ConnectToPeer());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(RegisteredReplies(), 0u);
}

TEST_F(Components, RemovedBehaviourGetsNoMoreCalls) {
  ASSERT_TRUE(ConnectToPeer());
  auto panel = Panel::Create();
  ASSERT_TRUE(WaitUntil([&] { return RegisteredReplies() == 1; }));
  Panel::RemoveRpc(panel);
  // Checked without a wait: the removal has to be complete when RemoveRpc returns.
  EXPECT_EQ(RegisteredReplies(), 0u);
  peer.SendCall(NetCmd::CallRpc, "OnReply", {Value(std::int32_t{4})});
  // The log line proves that the call arrived and found no handler. Without it the empty `replies`
  // below could just mean that the frame was still on its way.
  ASSERT_TRUE(WaitUntil([&] { return log.CountContaining("Rpcs里面没有OnReply") == 1; }));
  client->Pump();
  EXPECT_TRUE(panel->replies.empty());
}

TEST(NetworkDelayText, ShowsFramesAndDelay) {
  EXPECT_EQ(NetworkDelayText(60, 250), "FPS:60  250ms");
  const auto t = NetworkCondition::Clock::now();
  // Only the millisecond part within the second counts: 1250 ms apart gives 250, not 1250.
  EXPECT_EQ(DelayMilliseconds(t, t + std::chrono::milliseconds(1250)), 250);
}

TEST_F(Components, NetworkConditionReportsTheEchoedProbe) {
  peer.SetOnFrame([&](const PeerFrame& f) {
    if (f.cmd != NetCmd::LocalCmd) return;
    peer.SendFrame(NetCmd::CallRpc, f.payload);  // the server echoes the probe back
  });
  ASSERT_TRUE(ConnectToPeer());
  auto condition = std::make_shared<NetworkCondition>();
  condition->SetProbePeriod(std::chrono::milliseconds(10));
  std::vector<std::string> texts;
  condition->ShowFPS = [&](const std::string& text, std::int32_t, std::int32_t) { texts.push_back(text); };
  condition->Start(client);
  for (int i = 0; i < 3; ++i) condition->Update();
  ASSERT_TRUE(WaitUntil([&] {
    client->Pump();
    return !texts.empty();
  }));
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(texts.front().rfind("FPS:", 0), 0u);
  EXPECT_NE(texts.front().find("ms"), std::string::npos);
  condition->Dispose();
  EXPECT_TRUE(client->Rpcs().FindRpcs("NetworkDelay").empty());
}

}  // namespace
}  // namespace net::test

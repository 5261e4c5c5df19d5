// The client's receive path against a loopback peer: frames by command, calls handed to the
// pump's thread, thread calls, Identify, SwitchPort, the server's refusals and custom frames.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "net/share/rpc.h"
#include "net/share/type_registry.h"
#include "tests/net/client/client_fixture.h"

namespace net::test {
namespace {

// Handlers for the two ways a call can arrive: Hello through the pump's queue and OnThread
// directly on the receive thread. Each one records its argument and the thread it ran on. The
// mutex is needed because the receive thread may write while the test thread reads.
struct Handlers {
  static void NetRpcs(RpcTable<Handlers>& t) {
    NET_RPC(t, Handlers, Hello);
    NET_RPC_CMD(t, Handlers, OnThread, NetCmd::ThreadRpc);
  }
  void Hello(std::int32_t value) {
    std::lock_guard lock(mutex);
    values.push_back(value);
    threads.push_back(std::this_thread::get_id());
  }
  void OnThread(std::string text) {
    std::lock_guard lock(mutex);
    texts.push_back(text);
    threads.push_back(std::this_thread::get_id());
  }
  std::mutex mutex;
  std::vector<std::int32_t> values;
  std::vector<std::string> texts;
  std::vector<std::thread::id> threads;
};

class ReceiveDispatch : public UdpClientTest {
 protected:
  void SetUp() override {
    UdpClientTest::SetUp();
    // Registered before connecting, so the handler is in place when the first frame arrives, and
    // ahead of every handler that a test adds itself.
    client->AddRpcHandle(first);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may rely on being
    // connected.
    ASSERT_TRUE(ConnectToPeer());
  }
  std::size_t ValueCount(const std::shared_ptr<Handlers>& h) {
    std::lock_guard lock(h->mutex);
    return h->values.size();
  }
  // Pumps until `done` or the bound.
  bool PumpUntil(const std::function<bool()>& done) {
    // Pump runs on the calling thread, so queued handlers run on the test's own thread, between
    // two checks of `done`.
    return WaitUntil([&] {
      client->Pump();
      return done();
    });
  }
  std::shared_ptr<Handlers> first = std::make_shared<Handlers>();
};

TEST_F(ReceiveDispatch, CallsRunOnThePumpThreadInRegistrationOrder) {
  auto second = std::make_shared<Handlers>();
  client->AddRpcHandle(second);
  peer.SendCall(NetCmd::CallRpc, "Hello", {Value(std::int32_t{7})});
  // One frame becomes two queued calls, one for each registered target. Waiting on the queue
  // instead of pumping allows the check that nothing has run yet.
  ASSERT_TRUE(WaitUntil([&] { return client->QueuedCallCount() == 2; }));
  EXPECT_EQ(ValueCount(first), 0u) << "nothing runs before the pump";
  client->Pump();
  EXPECT_EQ(first->values, std::vector<std::int32_t>{7});
  EXPECT_EQ(second->values, std::vector<std::int32_t>{7});
  EXPECT_EQ(first->threads.front(), std::this_thread::get_id());
}

TEST_F(ReceiveDispatch, ThreadCallsRunAtOnceOnTheReceiveThread) {
  peer.SendCall(NetCmd::ThreadRpc, "OnThread", {Value("now")});
  // There is no Pump anywhere in this test, so the wait can only succeed if the call runs without
  // one.
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(first->mutex);
    return first->texts.size() == 1;
  }));
  std::lock_guard lock(first->mutex);
  EXPECT_EQ(first->texts.front(), "now");
  // Together with the missing Pump this tells the path apart from that of Hello, whose recorded
  // thread is the test's own.
  EXPECT_NE(first->threads.front(), std::this_thread::get_id());
}

TEST_F(ReceiveDispatch, CallWithoutHandlerIsLoggedOnce) {
  peer.SendCall(NetCmd::CallRpc, "Nobody", {});
  // The line is written when the frame arrives, before the pump; the Pump after it must find
  // nothing to run.
  ASSERT_TRUE(WaitUntil([&] { return log.CountContaining("Rpcs里面没有Nobody的远程方法被注册!") == 1; }));
  client->Pump();
  EXPECT_EQ(ValueCount(first), 0u);
}

TEST_F(ReceiveDispatch, FailingHandlerIsLoggedAndTheNextCallStillRuns) {
  // Failing handlers are reported through LogRpc, so a separate log is attached to it before the
  // first call is sent.
  LineLog rpcLog(client->LogRpc);
  // Text cannot be passed as the std::int32_t that Hello expects, so this call fails inside the
  // pump. The good call behind it shows that the failure does not stop the calls that follow.
  peer.SendCall(NetCmd::CallRpc, "Hello", {Value("not a number")});
  peer.SendCall(NetCmd::CallRpc, "Hello", {Value(std::int32_t{2})});
  ASSERT_TRUE(PumpUntil([&] { return ValueCount(first) == 1; }));
  EXPECT_EQ(first->values, std::vector<std::int32_t>{2});
  EXPECT_EQ(rpcLog.CountContaining("BUG:System.Void Hello(System.Int32) -> Target:"), 1u);
  EXPECT_EQ(rpcLog.CountContaining(" -> Pars:not a number ,  -> "), 1u);
}

TEST_F(ReceiveDispatch, IdentifyIsStoredAndAcknowledged) {
  peer.SendFrame(NetCmd::Identify, BuildIdentifyPayload("玩家42"));
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::ReliableCallback) == 1; }));
  // Read as soon as the acknowledgement is seen, so the client has to store the identity before it
  // acknowledges.
  EXPECT_EQ(client->Identify(), "玩家42");
  const FuncData ack = NetConvert::Deserialize(peer.FramesOf(NetCmd::ReliableCallback).front().payload);
  EXPECT_EQ(ack.name, std::string());
  EXPECT_EQ(ack.pars, (Pars{Value(std::int32_t{1}), Value(true), Value(std::uint8_t{17})}));
}

TEST_F(ReceiveDispatch, HeartbeatRequestIsAnswered) {
  peer.SendFrame(NetCmd::SendHeartbeat, {});
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::RevdHeartbeat) == 1; }));
  // Seven bytes are a bare header: one for the command, four for the length and two for the check
  // pair, with no payload.
  EXPECT_EQ(peer.FramesOf(NetCmd::RevdHeartbeat).front().raw.size(), 7u);
}

TEST_F(ReceiveDispatch, RefusalsRaiseTheirEventsAndKeepTheState) {
  std::atomic<int> exceeded{0}, blocked{0};
  client->OnExceededNumberHandle.Subscribe([&] { ++exceeded; });
  client->OnBlockConnectionHandle.Subscribe([&] { ++blocked; });
  // Handles whatever connecting left for the pump, so that the state seen pending below comes from
  // the refusal.
  client->Pump();
  peer.SendFrame(NetCmd::ExceededNumber, {});
  // The receive side only sets the pending state; the event is raised by the Pump that follows.
  // PendingState holds a single value, so the first refusal is pumped before the second one is
  // sent.
  ASSERT_TRUE(WaitUntil([&] { return client->PendingState() == ConnectState::ExceededNumber; }));
  client->Pump();
  peer.SendFrame(NetCmd::BlockConnection, {});
  ASSERT_TRUE(PumpUntil([&] { return blocked.load() == 1; }));
  EXPECT_EQ(exceeded.load(), 1);
  // The refusals are reported as events but do not replace the connected state.
  EXPECT_EQ(client->GetConnectState(), ConnectState::Connected);
}

TEST_F(ReceiveDispatch, MalformedDatagramsAreDropped) {
  std::atomic<int> custom{0};
  // Command 10 is OtherCmd, the command of the malformed datagrams too. If one of them were
  // accepted, it would raise this count beyond the one good frame.
  client->OnRevdCustomBufferHandle.Subscribe([&](auto, auto, auto, auto) { ++custom; });
  peer.SendRaw(Bytes{10, 0, 0});                          // shorter than a header
  peer.SendRaw(Bytes{10, 5, 0, 0, 0, 0, 0, 1});           // length says 5, one byte follows
  // Four 0xff bytes read as a signed 32-bit length give -1, which must be refused before it is
  // used as a size.
  peer.SendRaw(Bytes{10, 0xff, 0xff, 0xff, 0xff, 0, 0});  // negative length
  // Sent last as a marker: when it has arrived, the three bad datagrams before it have normally
  // been handled as well.
  peer.SendFrame(NetCmd::OtherCmd, Bytes{4});
  ASSERT_TRUE(WaitUntil([&] { return custom.load() == 1; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(custom.load(), 1);
  EXPECT_EQ(log.CountContaining("数据帧无效, 已丢弃: "), 3u);
  EXPECT_TRUE(client->Connected());
}

TEST_F(ReceiveDispatch, SwitchPortConnectsToTheNewPort) {
  UdpPeer other;
  peer.SendFrame(NetCmd::SwitchPort, BuildSwitchPortPayload(other.Port()));
  // Both conditions are needed, because the new port alone does not yet mean that the connection
  // to it is up.
  ASSERT_TRUE(WaitUntil([&] { return client->Port() == other.Port() && client->Connected(); }));
  client->Send("OnNewPort", {});
  EXPECT_TRUE(WaitUntil([&] { return other.CountOf(NetCmd::CallRpc) == 1; }));
  // The new peer must have been asked for a heartbeat too, not merely have received the call.
  EXPECT_GE(other.CountOf(NetCmd::SendHeartbeat), 1u);
}

TEST_F(ReceiveDispatch, OperationBatchesRunOnThePumpThread) {
  std::vector<std::thread::id> ranOn;
  std::vector<OperationList> lists;
  // The lists are filled without a lock because the subscriber is expected on the pumping thread,
  // which is this one; the recorded thread id checks just that.
  client->OnOperationSync.Subscribe([&](const OperationList& l) {
    ranOn.push_back(std::this_thread::get_id());
    lists.push_back(l);
  });
  OperationList batch(5, List<Operation>{Operation(3, std::string("a"))});
  peer.SendCall(NetCmd::OperationSync, "", {ToValue(batch)});
  ASSERT_TRUE(PumpUntil([&] { return lists.size() == 1; }));
  EXPECT_EQ(lists.front(), batch);
  EXPECT_EQ(ranOn.front(), std::this_thread::get_id());
}

TEST_F(UdpClientTest, CustomFramesReachTheirHandlerAndClearTheHeartCount) {
  // This test never pumps, so the handler runs on another thread and `got` needs the lock on both
  // sides.
  std::mutex m;
  std::vector<std::pair<std::uint8_t, Bytes>> got;
  client->OnRevdCustomBufferHandle.Subscribe(
      [&](std::uint8_t cmd, std::span<const std::uint8_t> b, std::int32_t i, std::int32_t n) {
        std::lock_guard lock(m);
        // The payload is the window of `n` bytes starting at `i`, not the whole span. It is copied
        // because a span does not own its bytes.
        got.emplace_back(cmd, Bytes(b.begin() + i, b.begin() + i + n));
      });
  client->SetHeartTime(kFastHeartTime);
  ASSERT_TRUE(ConnectToPeer());
  // With the peer silent the heart count climbs. Waiting for 2 ensures that there is something to
  // clear when the custom frames come in.
  peer.answering = false;
  ASSERT_TRUE(WaitUntil([&] { return client->heart() >= 2; }));
  peer.SendFrame(NetCmd::OtherCmd, Bytes{1, 2, 3});
  // Command 200 reaches the same handler as OtherCmd, with its command byte passed on unchanged.
  peer.SendFrame(200, Bytes{9});
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(m);
    return got.size() == 2;
  }));
  EXPECT_EQ(got[0], (std::pair<std::uint8_t, Bytes>{10, {1, 2, 3}}));
  EXPECT_EQ(got[1], (std::pair<std::uint8_t, Bytes>{200, {9}}));
  // One is allowed besides zero, since another heartbeat may be counted between the last frame and
  // this check.
  EXPECT_LE(client->heart(), 1);
}

}  // namespace
}  // namespace net::test

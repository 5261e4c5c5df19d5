// The UDP client's connection lifecycle against a loopback peer: connect, heartbeat, loss and
// reconnection, close, and the state events raised by Pump.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "tests/net/client/client_fixture.h"

namespace net::test {
namespace {

TEST_F(UdpClientTest, ConnectsWhenThePeerAnswersTheProbe) {
  std::atomic<int> connectedEvents{0};
  client->OnConnectedHandle.Subscribe([&] { ++connectedEvents; });
  ASSERT_TRUE(ConnectToPeer());
  EXPECT_TRUE(client->Connected());
  EXPECT_EQ(client->GetConnectState(), ConnectState::Connected);
  const auto probe = peer.FramesOf(NetCmd::SendHeartbeat);
  ASSERT_FALSE(probe.empty());
  // A probe has no payload, so the frame is 7 bytes long and its check pair sits in the last two,
  // at 5 and 6.
  EXPECT_EQ(probe.front().raw.size(), 7u);
  EXPECT_TRUE(CheckPairValid(probe.front().raw[5], probe.front().raw[6]));
  EXPECT_EQ(connectedEvents.load(), 0) << "events wait for the pump";
  client->Pump();
  EXPECT_EQ(connectedEvents.load(), 1);
  EXPECT_EQ(log.CountContaining("成功连接服务器..."), 1u);
  EXPECT_EQ(NetClientBase::Instance(), client);
}

TEST_F(UdpClientTest, ConnectWithoutListenerFailsAndLeavesNoSocket) {
  std::atomic<int> failedEvents{0};
  client->OnConnectFailedHandle.Subscribe([&] { ++failedEvents; });
  // Starts as the opposite of the expected result, so the test also fails if the callback never
  // runs.
  bool reported = true;
  auto task = client->Connect("127.0.0.1", FreeUdpPort(), [&](bool ok) { reported = ok; });
  ASSERT_TRUE(task.valid());
  EXPECT_FALSE(task.get());
  EXPECT_FALSE(reported);
  EXPECT_FALSE(client->HasSocket());
  EXPECT_FALSE(client->Connected());
  // The failure is already known to the task and the callback, but the subscribed event is raised
  // only by this pump.
  client->Pump();
  EXPECT_EQ(failedEvents.load(), 1);
  EXPECT_EQ(log.CountContaining("服务器尚未开启或连接IP端口错误!"), 1u);
}

TEST_F(UdpClientTest, ConnectToSilentPeerTimesOut) {
  // The peer still receives and records the probes but leaves them unanswered. The count at the
  // end proves that they arrived, so the failure comes from the silence and not from a wrong port.
  peer.answering = false;
  EXPECT_FALSE(ConnectToPeer());
  EXPECT_FALSE(client->HasSocket());
  EXPECT_GE(peer.CountOf(NetCmd::SendHeartbeat), 1u);
}

TEST_F(UdpClientTest, SecondConnectWhileConnectedReportsTrueAndStartsNothing) {
  ASSERT_TRUE(ConnectToPeer());
  const auto probes = peer.CountOf(NetCmd::SendHeartbeat);
  bool reported = false;
  auto task = client->Connect("127.0.0.1", peer.Port(), [&](bool ok) { reported = ok; });
  // No attempt starts, so there is no task to wait for. The callback has already run by the time
  // Connect returns.
  EXPECT_FALSE(task.valid());
  EXPECT_TRUE(reported);
  EXPECT_TRUE(client->Connected());
  // The one extra frame allowed is a regular heartbeat of the existing link that may fall between
  // the two counts.
  EXPECT_LE(peer.CountOf(NetCmd::SendHeartbeat), probes + 1) << "no new probe loop";
}

TEST_F(UdpClientTest, ConnectOnStaleSocketReportsFalseAndCleansUp) {
  ASSERT_TRUE(ConnectToPeer());
  // Ends the connection but leaves the socket in place. The next Connect finds a socket without a
  // connection, reports false at once, clears up and sets ConnectLost; only the Connect after that
  // opens a new link.
  client->Disconnect(false);
  bool reported = true;
  auto task = client->Connect("127.0.0.1", peer.Port(), [&](bool ok) { reported = ok; });
  EXPECT_FALSE(task.valid());
  EXPECT_FALSE(reported);
  EXPECT_FALSE(client->HasSocket());
  EXPECT_EQ(client->GetConnectState(), ConnectState::ConnectLost);
  EXPECT_EQ(log.CountContaining("服务器连接中断!"), 1u);
  EXPECT_TRUE(client->AliveWorkers().empty());
  EXPECT_TRUE(ConnectToPeer()) << "the next connect starts afresh";
}

TEST_F(UdpClientTest, ConnectAfterALossStartsWithNoMissedHeartbeats) {
  client->SetHeartTime(kFastHeartTime);
  client->SetConnectTimeout(5000);  // no reconnection attempt ends during the test
  ASSERT_TRUE(ConnectToPeer());
  peer.answering = false;
  // Six missed heartbeats are the point at which the link counts as lost. A count carried over
  // into the new link would start it at that limit.
  ASSERT_TRUE(WaitUntil([&] { return client->heart() == 6; }));
  client->Close();
  client->SetHeartTime(kQuietHeartTime);  // no tick of the new link during the check
  peer.answering = true;
  ASSERT_TRUE(ConnectToPeer());
  EXPECT_EQ(client->heart(), 0);
  EXPECT_EQ(client->currFrequency(), 0);
}

TEST_F(UdpClientTest, CloseSendsExactlyOneQuitFrame) {
  ASSERT_TRUE(ConnectToPeer());
  client->Close();
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::QuitGame) == 1; }));
  const auto quit = peer.FramesOf(NetCmd::QuitGame).front();
  // The frame has no payload. Its last two bytes, the positions the connect test checks as a pair,
  // are 0 and CRCCode()[0].
  EXPECT_EQ(quit.raw, (Bytes{8, 0, 0, 0, 0, 0, CRCCode()[0]}));
  EXPECT_EQ(client->GetConnectState(), ConnectState::ConnectClosed);
  EXPECT_FALSE(client->HasSocket());
  EXPECT_TRUE(client->AliveWorkers().empty());
  EXPECT_EQ(log.CountContaining("客户端已关闭！"), 1u);
  client->Close();
  // A missing frame cannot be waited for, so the pause gives a wrongly sent second quit frame time
  // to arrive before the count is checked again.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(peer.CountOf(NetCmd::QuitGame), 1u);
}

TEST_F(UdpClientTest, CallsQueuedBeforeCloseGoOutAheadOfTheQuitFrame) {
  ASSERT_TRUE(ConnectToPeer());
  client->SetCloseWaitTime(1000);  // the drain's bound: room for a loaded machine
  for (std::int32_t i = 0; i < 50; ++i) client->Send("Upload", {Value(i)});
  client->Close();
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::QuitGame) == 1; }));
  const auto frames = peer.Frames();
  std::size_t calls = 0;
  // Frames are recorded in order of arrival and counting stops at the first quit frame. A call
  // that came after it would leave the count below 50.
  for (const auto& f : frames) {
    if (f.cmd == static_cast<std::uint8_t>(NetCmd::QuitGame)) break;
    if (f.cmd == static_cast<std::uint8_t>(NetCmd::CallRpc)) ++calls;
  }
  EXPECT_EQ(calls, 50u);
  EXPECT_EQ(frames.back().cmd, static_cast<std::uint8_t>(NetCmd::QuitGame));
}

TEST_F(UdpClientTest, StartsTheNamedWorkers) {
  ASSERT_TRUE(ConnectToPeer());
  const auto alive = client->AliveWorkers();
  // Looks each worker up by name, so the order in which AliveWorkers lists them does not matter.
  for (const char* name : {"SendHandle", "NetworkFlowHandle", "CheckRpcHandle", "HeartHandle", "SendRTHandle",
                           "RTHandle", "SendMessageHandle"})
    EXPECT_NE(std::find(alive.begin(), alive.end(), name), alive.end()) << name;
  EXPECT_EQ(std::find(alive.begin(), alive.end(), "UpdateHandle"), alive.end())
      << "a main-thread client runs no dispatch worker";
}

TEST_F(UdpClientTest, TwoStateChangesBetweenPumpsRaiseOnlyTheLater) {
  std::atomic<int> connected{0}, disconnected{0};
  client->OnConnectedHandle.Subscribe([&] { ++connected; });
  client->OnDisconnectHandle.Subscribe([&] { ++disconnected; });
  ASSERT_TRUE(ConnectToPeer());
  // Replaces the connected state before any pump has reported it. The first Pump then raises only
  // the disconnect, and the second shows that it is not raised again.
  client->Disconnect(false);
  client->Pump();
  client->Pump();
  EXPECT_EQ(connected.load(), 0);
  EXPECT_EQ(disconnected.load(), 1);
}

TEST_F(UdpClientTest, HeartbeatsWhileThePeerAnswers) {
  client->SetHeartTime(kFastHeartTime);
  ASSERT_TRUE(ConnectToPeer());
  const auto before = peer.CountOf(NetCmd::SendHeartbeat);
  // Eight more heartbeats outlast the six ticks that would mean a loss, so the link survives only
  // if answers bring the missed count back down.
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::SendHeartbeat) >= before + 8; }));
  EXPECT_TRUE(client->Connected());
  // The count may read 1 when it is sampled between a tick and its answer.
  EXPECT_LE(client->heart(), 1);
}

TEST_F(UdpClientTest, SilentPeerIsReportedLostAtTheSixthTick) {
  std::atomic<int> lost{0};
  client->OnConnectLostHandle.Subscribe([&] { ++lost; });
  client->SetHeartTime(2 * kFastHeartTime);
  ASSERT_TRUE(ConnectToPeer());
  client->SetConnectTimeout(5000);  // the first reconnection attempt outlasts the test
  peer.answering = false;
  // The peer never removes recorded frames, so the unsigned difference taken below cannot wrap.
  const auto beforeLoss = peer.CountOf(NetCmd::SendHeartbeat);
  ASSERT_TRUE(WaitUntil([&] { return log.CountContaining("连接中断！") == 1; }));
  EXPECT_EQ(client->GetConnectState(), ConnectState::ConnectLost);
  EXPECT_FALSE(client->Connected());
  // The count stays at 6 while the first reconnection attempt is still waiting for its long
  // timeout.
  EXPECT_EQ(client->heart(), 6);
  // At most five heartbeats went out unanswered before the loss (one may have been answered
  // before answering stopped).
  EXPECT_LE(peer.CountOf(NetCmd::SendHeartbeat) - beforeLoss, 6u);
  client->Pump();
  EXPECT_EQ(lost.load(), 1);
}

TEST_F(UdpClientTest, ReconnectsOnTheThirdAttempt) {
  std::atomic<int> reconnected{0};
  client->OnReconnectHandle.Subscribe([&] { ++reconnected; });
  client->SetHeartTime(kFastHeartTime);
  client->SetConnectTimeout(100);
  ASSERT_TRUE(ConnectToPeer());
  // Silence, then an answer to the probes of the third new socket (the third attempt).
  auto attempts = std::make_shared<std::set<std::uint16_t>>();  // used on the peer's thread only
  // The endpoint of the first link. Heartbeats that still come from it must not count as a
  // reconnection attempt.
  const auto connected = *peer.Client();
  peer.answering = false;
  // The hook runs on the peer's thread and the peer outlives this test body, so attempts is shared
  // by value. The peer calls it with the hook mutex held but the frame mutex released, which lets
  // it use Client and SendFrame; calling SetOnFrame from here would deadlock.
  peer.SetOnFrame([this, attempts, connected](const PeerFrame& f) {
    const auto from = *peer.Client();
    if (f.cmd != NetCmd::SendHeartbeat || from == connected) return;
    // Each attempt uses a new socket, so attempts are told apart by port and repeated probes from
    // one port count once. Probes from ports A, A, B, C give sizes 1, 1, 2, 3, and the first
    // answer goes to C.
    attempts->insert(from.port());
    if (attempts->size() >= 3) peer.SendFrame(NetCmd::RevdHeartbeat, {});
  });
  ASSERT_TRUE(WaitUntil([&] { return log.CountContaining("重连成功...") == 1; }));
  EXPECT_EQ(log.CountContaining("尝试重连:1..."), 1u);
  EXPECT_EQ(log.CountContaining("尝试重连:2..."), 1u);
  // Attempts 1 and 2 fail and each log their number. The third succeeds and logs the success line
  // instead, so no line with 3 appears.
  EXPECT_EQ(log.CountContaining("尝试重连:3..."), 0u);
  EXPECT_EQ(client->currFrequency(), 0);
  EXPECT_TRUE(client->Connected());
  client->Pump();
  EXPECT_EQ(reconnected.load(), 1);
  // The restarted workers carry calls again.
  client->Send("AfterReconnect", {});
  EXPECT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::CallRpc) == 1; }));
}

TEST_F(UdpClientTest, ClosesAfterTheLastFailedReconnection) {
  client->SetHeartTime(kFastHeartTime);
  client->SetConnectTimeout(30);
  // With three attempts of 30 ms each against a silent peer, the client gives up soon and closes
  // itself without a call to Close.
  client->SetMaxReconnect(3);
  ASSERT_TRUE(ConnectToPeer());
  peer.answering = false;
  ASSERT_TRUE(WaitUntil([&] { return log.CountContaining("连接失败!请检查网络是否异常") == 1; }));
  EXPECT_EQ(client->GetConnectState(), ConnectState::ConnectClosed);
  EXPECT_FALSE(client->OpenClient());
  EXPECT_EQ(log.CountContaining("客户端已关闭！"), 1u);
  // The workers are waited for, because some may still be ending when the final log line appears.
  EXPECT_TRUE(WaitUntil([&] { return client->AliveWorkers().empty(); }));
}

TEST(UdpClientThreads, WithoutMainThreadEventsComeFromTheDispatchWorker) {
  auto client = std::make_shared<UdpClient>(false);
  UseTestTimings(*client);
  std::atomic<bool> raised{false};
  std::thread::id raisedOn;
  client->OnConnectFailedHandle.Subscribe([&] {
    // A plain variable, written before the atomic flag is set. The test reads it only after it has
    // seen the flag, so the thread id is visible by then.
    raisedOn = std::this_thread::get_id();
    raised = true;
  });
  auto task = client->Connect("127.0.0.1", FreeUdpPort(), {});
  EXPECT_FALSE(task.get());
  ASSERT_TRUE(WaitUntil([&] { return raised.load(); }));
  EXPECT_NE(raisedOn, std::this_thread::get_id());
  // The handler refers to locals that are destroyed before client, so the client is closed while
  // they still exist.
  client->Close();
}

}  // namespace
}  // namespace net::test

namespace net::test {
namespace {

// Turns every callback of both interfaces into one text line with its own prefix, so a test can
// count calls by kind. The mutex is needed because log lines and events may arrive on different
// threads.
struct Recorder : IDebugHandle, INetworkHandle {
  void Log(const std::string& m) override { Add("log " + m); }
  void LogRpc(const std::string& m) override { Add("rpc " + m); }
  void LogError(const std::string& m) override { Add("error " + m); }
  void OnConnected() override { Add("connected"); }
  void OnConnectFailed() override { Add("failed"); }
  void OnConnectLost() override { Add("lost"); }
  void OnDisconnect() override { Add("disconnect"); }
  void OnTryToConnect() override { Add("try"); }
  void OnReconnect() override { Add("reconnect"); }
  void OnCloseConnect() override { Add("closed"); }
  void OnBlockConnection() override { Add("blocked"); }
  void Add(const std::string& s) {
    std::lock_guard lock(mutex);
    lines.push_back(s);
  }
  std::size_t Count(const std::string& prefix) {
    std::lock_guard lock(mutex);
    // Searching backwards from position 0 can match only at the start, so "connected" does not
    // count a log line that merely contains the word.
    return std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(prefix, 0) == 0; });
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

TEST_F(UdpClientTest, BoundHandlesGetTheLogLinesAndTheStateEvents) {
  Recorder recorder;
  client->BindLogHandle(&recorder);
  client->BindNetworkHandle(&recorder);
  ASSERT_TRUE(ConnectToPeer());
  client->Pump();
  EXPECT_EQ(recorder.Count("connected"), 1u);
  EXPECT_EQ(recorder.Count("log ["), 1u) << "stamped: [time] 成功连接服务器...";
  NDebug::LogError("from the network log");
  // Log lines are delivered with a delay, so the flush must succeed before the recorder's count
  // means anything.
  ASSERT_TRUE(NDebug::Flush());
  EXPECT_EQ(recorder.Count("error "), 1u);
  client->Close();
  // The close event also waits for a pump, and it is still raised after the client has closed.
  client->Pump();
  EXPECT_EQ(recorder.Count("closed"), 1u);
  client.reset();  // unsubscribes from the network log before the recorder goes
}

}  // namespace
}  // namespace net::test

// UdpServer core: the probe, admission, refusals, heartbeats, the check pair and the lifecycle,
// seen from raw peers on 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "tests/net/server/raw_peer.h"
#include "tests/net/server/test_server.h"
#include "tests/net/share/log_capture.h"

namespace net::server::test {
namespace {

using namespace std::chrono_literals;

// Checks the server's core from raw peers: who gets a record, who is turned away, when silent
// peers are dropped and how the server starts, stops and starts again. Settings and subscriptions
// that must hold from the first frame are put in place before the server starts. An unknown peer
// is kept in the queue by sending it a chunk it may not send yet, while an ordinary call gets it
// admitted. Bad input is followed by a valid call whose effect shows that the server went on.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// A first chunk of a reliable transfer: an unknown peer may not send it, so it stays queued.
Bytes QueuedChunkPayload() { return BuildRTChunkPayload(1, 0, 4, {}, Bytes{1, 2, 3, 4}); }

TEST(UdpServer, ProbeIsAnsweredWithoutARecord) {
  TestServer server;
  server.StartOnFreePort();
  RawPeer peer(server.port());
  // A bare heartbeat header with no payload, from an endpoint the server does not know. It must be
  // answered without adding the sender to either map.
  peer.SendRaw(Bytes{NetCmd::SendHeartbeat, 0, 0, 0, 0, 0, 0});
  const auto answer = peer.WaitForCommand(NetCmd::RevdHeartbeat);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, (Bytes{NetCmd::RevdHeartbeat, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(server.UnClients.Count(), 0u);
  EXPECT_EQ(server.Clients.Count(), 0u);
}

TEST(UdpServer, FullQueueRefusesWithRunningCountUntilTheNextAdmission) {
  TestServer server;
  server.LineUp = 1;
  server.StartOnFreePort();
  net::test::LogCapture log(NDebug::LogHandle());
  RawPeer queued(server.port());
  // Takes the only place in the queue, so the two peers below find it full.
  queued.SendFrame(NetCmd::ReliableTransport, QueuedChunkPayload());
  ASSERT_TRUE(WaitUntil([&] { return server.UnClients.Count() == 1; }));

  RawPeer first(server.port()), second(server.port());
  first.SendCall("Count", {Value(std::int32_t{1})});
  EXPECT_EQ(first.WaitForCommand(NetCmd::ExceededNumber), (Bytes{NetCmd::ExceededNumber, 0, 0, 0, 0, 0, 0}));
  second.SendCall("Count", {Value(std::int32_t{1})});
  EXPECT_TRUE(second.WaitForCommand(NetCmd::ExceededNumber));
  // Both refusals add to one counter, which the log lines repeat as 1 and then 2.
  EXPECT_EQ(server.exceededNumber.load(), 2);
  ASSERT_TRUE(NDebug::Flush());
  EXPECT_TRUE(Contains(log.Lines(), "未知客户端排队爆满,阻止连接人数: 1"));
  EXPECT_TRUE(Contains(log.Lines(), "未知客户端排队爆满,阻止连接人数: 2"));
  EXPECT_EQ(server.Clients.Count(), 0u);

  // Raised while the server runs; the next newcomer passes the queue check although the first peer
  // may still be waiting.
  server.LineUp = 10;
  RawPeer admitted(server.port());
  admitted.SendCall("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(WaitUntil([&] { return server.Clients.Count() == 1; }));
  // Admission starts the refusal count over. The test does not wait for that, so it must be done
  // by the time the player shows in Clients.
  EXPECT_EQ(server.exceededNumber.load(), 0);
  EXPECT_EQ(server.blockConnection.load(), 0);
}

TEST(UdpServer, SilentPlayerIsPingedFiveTimesThenRemovedOnce) {
  TestServer server;
  server.HeartTime = 20;
  std::atomic<int> removedEvents{0};
  server.OnRemoveClientEvent.Subscribe([&](const TestServer::Player&) { ++removedEvents; });
  server.StartOnFreePort();
  RawPeer peer(server.port());
  peer.SendCall("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(WaitUntil([&] { return server.PlayerAt(peer.LocalPort()) != nullptr; }));
  const auto player = server.PlayerAt(peer.LocalPort());
  int pings = 0;
  // Reads until the time is up or, if asked, until the server has no players left. Seven-byte
  // heartbeat frames count and everything else is skipped. The peer answers none of them, which is
  // what makes it silent.
  auto countPings = [&](std::chrono::milliseconds limit, bool untilRemoved) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && !(untilRemoved && server.Clients.Count() == 0))
      if (const auto d = peer.Receive(); d && d->size() == 7 && (*d)[0] == NetCmd::SendHeartbeat) ++pings;
  };
  countPings(3000ms, true);
  countPings(100ms, false);  // nothing more comes once the player is gone
  // Exact because the second round keeps listening after the removal and would catch a sixth ping.
  EXPECT_EQ(pings, 5);
  // The event and the player's own hook must each fire once, and the record must leave both the
  // identifier map and its scene.
  EXPECT_EQ(removedEvents.load(), 1);
  EXPECT_EQ(player->removedHook.load(), 1);
  EXPECT_FALSE(server.Players.Contains(player->playerID()));
  EXPECT_FALSE(server.Scenes.Get("MainScene")->Contains(player));
}

TEST(UdpServer, UnknownClientLeavesAfterItsTimeLimit) {
  TestServer server;
  server.HeartTime = 10;
  // The limit spans about three heartbeat ticks of 10 ms, so the queued peer is seen first and
  // leaves a few ticks later.
  server.UnClientTimeoutMs = 30;
  server.StartOnFreePort();
  RawPeer peer(server.port());
  peer.SendFrame(NetCmd::ReliableTransport, QueuedChunkPayload());
  ASSERT_TRUE(WaitUntil([&] { return server.UnClients.Count() == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return server.UnClients.Count() == 0; }));
}

TEST(UdpServer, WrongCheckValueIsDroppedAndLoggedThenTheNextFrameRuns) {
  TestServer server;
  server.StartOnFreePort();
  RawPeer peer(server.port());
  peer.SendCall("Count", {Value(std::int32_t{1})});
  const auto id = peer.ReceiveIdentify();
  ASSERT_TRUE(id);
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() == 1; }));
  net::test::LogCapture errors(NDebug::LogErrorHandle());
  Bytes bad = BuildFrame(NetCmd::CallRpc, NetConvert::Serialize("Count", {Value(std::int32_t{10})}), 3);
  // Byte 6 is the last header byte and holds the check value. Adding 1 changes it whatever it was,
  // since 255 wraps to 0.
  bad[6] = static_cast<std::uint8_t>(bad[6] + 1);
  peer.SendRaw(bad);
  peer.SendCall("Count", {Value(std::int32_t{100})});
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() == 2; }));
  // 1 + 100. Had the damaged call run as well, its 10 would make this 111.
  EXPECT_EQ(server.countTotal.load(), 101);
  ASSERT_TRUE(NDebug::Flush());
  EXPECT_TRUE(Contains(errors.Lines(), "CRC校验失败:" + *id));
}

TEST(UdpServer, MalformedDatagramsNeverStopTheReceiveLoop) {
  TestServer server;
  server.StartOnFreePort();
  RawPeer player(server.port());
  player.SendCall("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() == 1; }));
  const std::vector<Bytes> garbage = {
      Bytes{0xFF},
      Bytes{NetCmd::CallRpc, 0xFF, 0xFF, 0xFF, 0x7F, 0, CRCCode()[0]},      // length far past the datagram
      BuildFrame(NetCmd::CallRpc, Bytes{0x0A, 0xFF, 0xFF}, 0),              // truncated call
      BuildFrame(NetCmd::ReliableTransport, Bytes{1, 2, 3}, 0),             // short chunk header
      BuildFrame(NetCmd::ReliableCallback, Bytes{9, 9, 9}, 0),              // bad acknowledgement
      BuildFrame(NetCmd::OperationSync, Bytes{0x0A, 0x02, 0x0A, 0x00}, 0),  // no batch
  };
  // The same datagrams go out twice, from a player here and from an unknown peer below, because
  // the server treats the two kinds of sender differently.
  for (const Bytes& g : garbage) player.SendRaw(g);
  RawPeer stranger(server.port());
  for (const Bytes& g : garbage) stranger.SendRaw(g);
  // Sent last as proof of life: it can run only if the receive loop survived everything before it.
  // A count of 2 also shows that no damaged datagram ran Count.
  player.SendCall("Count", {Value(std::int32_t{1})});
  EXPECT_TRUE(WaitUntil([&] { return server.countCalls.load() == 2; }));
}

TEST(UdpServer, StartTwiceFailsAndStartAfterCloseServesAgain) {
  TestServer server;
  server.StartOnFreePort();
  // The comparison covers order as well as names, so adding a server thread or moving its start
  // means updating this list.
  EXPECT_EQ(server.threads(), (std::vector<std::string>{"UdpUpdate", "HeartUpdate", "UnHeartUpdate",
                                                        "DataTrafficThread", "RTHandleThread", "SendOperationHandle"}));
  // Kept so that the restart below binds the same port, which shows that Close released it.
  const std::int32_t port = server.Port;
  try {
    // Must throw while the server runs; reaching the next line is the failure.
    server.Start(port);
    ADD_FAILURE() << "a second Start succeeded";
  } catch (const ServerError& e) {
    EXPECT_STREQ(e.what(), "服务器已经运行，不可重新启动，请先关闭后在重启服务器");
  }
  server.Close();
  EXPECT_TRUE(server.threads().empty());
  EXPECT_FALSE(server.IsRunServer.load());
  server.Start(port);
  RawPeer peer(server.port());
  peer.SendRaw(Bytes{NetCmd::SendHeartbeat, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(peer.WaitForCommand(NetCmd::RevdHeartbeat));
}

TEST(UdpServer, InstanceIsTheFirstStartedAndLeavesWithIt) {
  TestServer first, second;
  first.StartOnFreePort();
  second.StartOnFreePort();
  using Base = NetServerBase<TestPlayer, TestScene>;
  // The second start must not replace the instance set by the first.
  EXPECT_EQ(Base::Instance(), &first);
  // Closing the second server leaves the first one running.
  second.Close();
  EXPECT_EQ(Base::Instance(), &first);
  RawPeer peer(first.port());
  peer.SendRaw(Bytes{NetCmd::SendHeartbeat, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(peer.WaitForCommand(NetCmd::RevdHeartbeat));
  first.Close();
  // The second server is already closed, so no instance remains.
  EXPECT_EQ(Base::Instance(), nullptr);
}

TEST(UdpServer, TrafficReportCountsTheSecondsFrames) {
  TestServer server;
  std::mutex mutex;
  std::vector<std::array<std::int32_t, 5>> reports;
  server.OnNetworkDataTraffic.Subscribe([&](std::int32_t sendNumber, std::int32_t sendBytes, std::int32_t receiveNumber,
                                            std::int32_t receiveBytes, std::int32_t resolveNumber) {
    std::lock_guard lock(mutex);
    reports.push_back({sendNumber, sendBytes, receiveNumber, receiveBytes, resolveNumber});
  });
  server.StartOnFreePort();
  RawPeer peer(server.port());
  for (int i = 0; i < 3; ++i) peer.SendCall("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() == 3; }));
  // Reset inside the wait because each poll adds up all reports so far; without that, earlier
  // reports would be counted again.
  std::int32_t received = 0, resolved = 0, sent = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::lock_guard lock(mutex);
        received = resolved = sent = 0;
        // The three datagrams may fall into different reports, so the reports are summed.
        // Positions 0, 2 and 4 are the sent, received and resolved frame counts.
        for (const auto& r : reports) sent += r[0], received += r[2], resolved += r[4];
        return received >= 3;
      },
      3000ms));
  EXPECT_EQ(received, 3);  // three datagrams, each a frame the dispatcher handled
  EXPECT_EQ(resolved, 3);
  EXPECT_GE(sent, 1);  // the Identify transfer at least
}

TEST(UdpServer, LogCallbackReceivesFrameworkLinesWhileRunning) {
  TestServer server;
  std::mutex mutex;
  std::vector<std::string> lines;
  // Set before the start, so the line about the successful start already goes through it.
  server.Log = [&](const std::string& line) {
    std::lock_guard lock(mutex);
    lines.push_back(line);
  };
  server.StartOnFreePort();
  // Flushed before Close, so the start line is delivered while the server still runs and its
  // callback is in place.
  ASSERT_TRUE(NDebug::Flush());
  server.Close();
  ASSERT_TRUE(NDebug::Flush());
  // Taken after the flush and not before, as the callback needs this mutex to store its lines.
  std::lock_guard lock(mutex);
  EXPECT_TRUE(Contains(lines, "服务器启动成功!"));
}

}  // namespace
}  // namespace net::server::test

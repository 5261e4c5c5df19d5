// UdpServer sending: reliable transfers to a player, the operation queue and its sync pass,
// multicasts and the datagram size limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>

#include "tests/net/server/raw_peer.h"
#include "tests/net/server/test_server.h"
#include "tests/net/share/log_capture.h"

namespace net::server::test {
namespace {

using namespace std::chrono_literals;

// Checks what leaves the server, as raw peers see it: reliable transfers with their resends and
// progress reports, batches of operations, multicasts and frames at the size limit. A raw peer
// decides for itself whether to acknowledge, so tests can let a transfer finish or starve it.
// Progress callbacks and the send list are touched by server threads and are read under their
// locks. The operation tests use a fixture of their own, which keeps the periodic sync pass out of
// the way and runs it by hand.
class UdpServerSend : public ::testing::Test, public ServerFixture {};

// The shifted term keeps 256-byte blocks from being alike: byte 0 is 0, while byte 256 is 0 ^ 1 =
// 1, so chunks in the wrong place change the result.
Bytes Pattern(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 31) ^ (i >> 8));
  return b;
}

// The payload starts after the seven header bytes. The result is nullopt both when no batch
// arrives in time and when one can't be parsed.
std::optional<OperationList> NextBatch(RawPeer& peer) {
  const auto d = peer.WaitForCommand(NetCmd::OperationSync);
  if (!d) return std::nullopt;
  return ParseOperationSyncPayload(std::span<const std::uint8_t>(*d).subspan(7));
}

TEST_F(UdpServerSend, ChunkedTransferSendsChunksInOrderAndReportsCompletion) {
  RawPeer peer(server.port());
  const auto player = Admit(peer);
  ASSERT_TRUE(player);
  std::mutex mutex;
  std::vector<std::pair<float, RTState>> reports;
  const Bytes data = Pattern(120000);
  server.SendRT(
      player, RTCmd::PublicRT,
      [&](float p, RTState s) {
        std::lock_guard lock(mutex);
        reports.emplace_back(p, s);
      },
      data);
  std::vector<std::int32_t> chunks;
  EXPECT_EQ(peer.ReceiveTransfer(RTCmd::PublicRT, &chunks), data);
  // 120000 bytes make three chunks. Their indexes are recorded as they arrive, so a gap or a swap
  // shows even if the data came out right.
  EXPECT_EQ(chunks, (std::vector<std::int32_t>{0, 1, 2}));
  // The peer can hold all the data before the sender has handled the last acknowledgement, so the
  // final report is awaited separately.
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(mutex);
    return !reports.empty() && reports.back().second == RTState::Complete;
  }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(reports.back().first, 100.0f);
}

TEST_F(UdpServerSend, UnacknowledgedChunkIsSentAgain) {
  RawPeer peer(server.port());
  const auto player = Admit(peer);
  ASSERT_TRUE(player);
  server.SendRT(player, "Later", {Value(std::int32_t{1})});
  int seen = 0;
  // The peer reads without acknowledging. The counter rises just for datagrams of this command,
  // and the wait ends at the second copy.
  peer.WaitFor([&](const Bytes& d) { return d[0] == RTCmd::PublicRT && ++seen == 2; });
  EXPECT_EQ(seen, 2);
}

TEST_F(UdpServerSend, UnansweredTransferIsGivenUpWithTheOnesQueuedBehindIt) {
  // A resend interval of one millisecond lets the server run through its whole send limit quickly.
  server.RTResendMs = 1;
  RawPeer peer(server.port());
  const auto player = Admit(peer);
  ASSERT_TRUE(player);
  // The lengths 10 and 20 serve as labels: the chunk header carries the total length, which tells
  // the two transfers apart below.
  server.SendRT(player, RTCmd::PublicRT, SendRTProgress(), Bytes(10, 1));
  server.SendRT(player, RTCmd::PublicRT, SendRTProgress(), Bytes(20, 2));
  int first = 0, second = 0;
  auto count = [&](std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto d = peer.Receive();
      if (!d || (*d)[0] != RTCmd::PublicRT) continue;
      const auto chunk = ParseRTChunkPayload(std::span<const std::uint8_t>(*d).subspan(7));
      if (chunk && chunk->header.rtLength == 10) ++first;
      if (chunk && chunk->header.rtLength == 20) ++second;
    }
  };
  ASSERT_TRUE(WaitUntil(
      [&] {
        // Each poll also drains the peer's socket for 20 ms, so the resends are counted while they
        // come in and don't pile up unread until the transfer is given up.
        count(std::chrono::milliseconds(20));
        std::lock_guard lock(player->rtLock);
        return player->sendRTList.empty();
      },
      std::chrono::seconds(20)));
  // Picks up datagrams that were still in the socket when the list became empty.
  count(std::chrono::milliseconds(100));
  // 601 sends; a datagram lost on a busy machine may make it fewer here, never more.
  EXPECT_LE(first, TestServer::kRTSendLimit + 1);
  EXPECT_GT(first, TestServer::kRTSendLimit / 2);
  // The second transfer waits behind the first and is dropped along with it, so not one of its
  // chunks goes out.
  EXPECT_EQ(second, 0);
}

class OperationSync : public ::testing::Test {
 protected:
  // The interval is set before Start. ServerFixture starts its server in its constructor and would
  // leave no room for that, so this fixture has its own server and its tests admit their peers by
  // hand.
  OperationSync() {
    server.SyncFrequency = 1000000;  // passes run only when the test calls them
    server.StartOnFreePort();
  }
  TestServer server;
};

TEST_F(OperationSync, OperationsArriveInOrderInBatchesOfAtMostAThousand) {
  RawPeer peer(server.port());
  peer.SendCall("Hello", {}, NetCmd::EntityRpc);
  ASSERT_TRUE(peer.ReceiveIdentify());
  const auto player = server.PlayerAt(peer.LocalPort());
  ASSERT_TRUE(player);
  // One more than a batch holds, so a single pass must send 1000 operations and then 1.
  for (std::int32_t i = 0; i < 1001; ++i) server.AddOperation(player, Operation(1, "op", i));
  server.SyncOperationsPass();
  const auto first = NextBatch(peer), second = NextBatch(peer);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->operations.size(), 1000u);
  ASSERT_EQ(second->operations.size(), 1u);
  // Both batches come from one pass and must carry the same frame number.
  EXPECT_EQ(first->frame, server.operationFrame.load());
  EXPECT_EQ(second->frame, server.operationFrame.load());
  std::int32_t expected = 0;
  // The expected index runs on from one batch to the next, so the second must begin at 1000.
  for (const OperationList* batch : {&*first, &*second})
    for (const Operation& op : batch->operations) EXPECT_EQ(op.index, expected++);
}

TEST_F(OperationSync, PlayerWithoutIdentifierGetsOperationsAtOnce) {
  RawPeer peer(server.port());
  peer.SendCall("Hello", {}, NetCmd::EntityRpc);
  ASSERT_TRUE(peer.ReceiveIdentify());
  const auto player = server.PlayerAt(peer.LocalPort());
  ASSERT_TRUE(player);
  // The identifier is cleared after admission to reach the case where operations bypass the queue.
  // No sync pass is called here, so the batch must come from AddOperation itself.
  player->SetPlayerID("");
  server.AddOperation(player, Operation(1, "now", 7));
  const auto batch = NextBatch(peer);
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->frame, 0);
  ASSERT_EQ(batch->operations.size(), 1u);
  EXPECT_EQ(batch->operations[0].index, 7);
  // Nothing may stay queued, or a later pass would send the operation a second time.
  EXPECT_EQ(player->operations.WaitingCount(), 0u);
}

TEST_F(UdpServerSend, MulticastReachesEveryPlayerOfTheSetOnce) {
  std::vector<std::unique_ptr<RawPeer>> peers;
  TestServer::PlayerList players;
  for (int i = 0; i < 40; ++i) {
    peers.push_back(std::make_unique<RawPeer>(server.port()));
    players.push_back(Admit(*peers.back()));
    ASSERT_TRUE(players.back());
  }
  // Admitted like the others but left out of the set, so it tells a multicast from a broadcast to
  // all players.
  RawPeer outsider(server.port());
  ASSERT_TRUE(Admit(outsider));
  server.Multicast(players, "Hello", {Value(std::int32_t{4})});
  for (auto& peer : peers) EXPECT_TRUE(peer->WaitForCall("Hello"));
  EXPECT_FALSE(outsider.WaitForCall("Hello", 100ms));
}

TEST_F(UdpServerSend, DatagramOfTheLimitIsRefusedWithAWarning) {
  RawPeer peer(server.port());
  const auto player = Admit(peer);
  ASSERT_TRUE(player);
  net::test::LogCapture warnings(NDebug::LogWarningHandle());
  // Header and payload together make exactly kUdpFrameLimit bytes, which is already too much; the
  // next send is one byte shorter and passes.
  server.Send(player, NetCmd::OtherCmd, Bytes(kUdpFrameLimit - kFrameHeaderSize));
  server.Send(player, NetCmd::OtherCmd, Bytes(kUdpFrameLimit - kFrameHeaderSize - 1));
  const auto d = peer.WaitForCommand(NetCmd::OtherCmd);
  ASSERT_TRUE(d);
  // The refused frame was sent first, so it would have been the one received here. The size shows
  // that it did not go out.
  EXPECT_EQ(d->size(), static_cast<std::size_t>(kUdpFrameLimit - 1));
  ASSERT_TRUE(NDebug::Flush());
  const auto lines = warnings.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("数据太大!请使用SendERT或SendRT进行发送数据!") != std::string::npos;
                          }),
            1);
}

}  // namespace
}  // namespace net::server::test

// UdpServer dispatch: what the server does with each command of an admitted player's frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/net/server/raw_peer.h"
#include "tests/net/server/test_server.h"
#include "tests/net/share/log_capture.h"

namespace net::server::test {
namespace {

using namespace std::chrono_literals;

// Sends hand-built frames from an admitted raw peer and checks what the server returns or runs for
// each command. Every test admits its peer first, because these commands are handled for a player.
// Replies are read from the peer's own socket, while effects inside the server are awaited through
// hooks or the lists and counters of the test server. Payloads are parsed from byte 7 of a
// datagram, after the frame header.
class UdpServerDispatch : public ::testing::Test, public ServerFixture {};

std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// True when `peer` receives exactly `frame` within `limit`.
bool Receives(RawPeer& peer, const Bytes& frame, std::chrono::milliseconds limit = 2000ms) {
  return peer.WaitFor([&](const Bytes& d) { return d == frame; }, limit).has_value();
}

// The empty fourth payload argument means that the chunk carries no progress call.
Bytes ChunkFrame(std::uint8_t cmd, std::uint8_t kernel, std::int32_t index, std::int32_t total, const Bytes& chunk) {
  return BuildClientFrame(cmd, BuildRTChunkPayload(kernel, index, total, {}, chunk));
}

TEST_F(UdpServerDispatch, LocalCmdComesBackByteForByte) {
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  const Bytes frame = BuildFrame(NetCmd::LocalCmd, NetConvert::Serialize("Hello", {Value("x")}), 77);
  // The reply is compared whole, header included, so a server that built a new frame around the
  // same payload with other header bytes would fail.
  peer.SendRaw(frame);
  EXPECT_TRUE(Receives(peer, frame));
}

TEST_F(UdpServerDispatch, HeartbeatIsAnsweredWithAnEightByteFrame) {
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  peer.SendFrame(NetCmd::SendHeartbeat);
  // Seven header bytes and one zero payload byte; the 1 after the command is the payload length. A
  // peer without a record gets a seven-byte answer instead.
  EXPECT_EQ(peer.WaitForCommand(NetCmd::RevdHeartbeat), (Bytes{NetCmd::RevdHeartbeat, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(UdpServerDispatch, ChunkedTransferFromAPlayerIsReassembledAndAcknowledged) {
  RawPeer peer(server.port());
  const auto player = Admit(peer);
  ASSERT_TRUE(player);
  std::mutex mutex;
  std::vector<Bytes> received;
  server.OnRevdRTBufferHandle.Subscribe([&](const TestServer::Player&, const Bytes& data) {
    std::lock_guard lock(mutex);
    received.push_back(data);
  });
  Bytes data(70000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
  // Chunks 0 and 1 hold 50000 and 20000 bytes of the 70000 announced in each chunk header.
  const Bytes first(data.begin(), data.begin() + 50000), second(data.begin() + 50000, data.end());
  // Skips other datagrams until an acknowledgement with this index and completion flag arrives;
  // false when none comes in time.
  auto ackIs = [&](std::int32_t index, bool complete) {
    return peer
        .WaitFor([&](const Bytes& d) {
          if (d.empty() || d[0] != NetCmd::ReliableCallback) return false;
          const auto ack = ParseAckPayload(std::span<const std::uint8_t>(d).subspan(7));
          return ack && ack->index == index && ack->complete == complete;
        })
        .has_value();
  };
  // A chunk out of order is answered with the index expected and not stored.
  peer.SendRaw(ChunkFrame(NetCmd::ReliableTransport, 1, 1, 70000, second));
  EXPECT_TRUE(ackIs(0, false));
  peer.SendRaw(ChunkFrame(NetCmd::ReliableTransport, 1, 0, 70000, first));
  // With 50000 of 70000 bytes held, the server asks for index 1.
  EXPECT_TRUE(ackIs(1, false));
  peer.SendRaw(ChunkFrame(NetCmd::ReliableTransport, 1, 1, 70000, second));
  // The same chunk that was turned away earlier now fits and completes the transfer. The index
  // stays at 1, and the flag tells this answer from the one before.
  EXPECT_TRUE(ackIs(1, true));
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(mutex);
    return !received.empty();
  }));
  std::lock_guard lock(mutex);
  // Exactly one delivery: the early copy of the second chunk must not have been passed on by
  // itself.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], data);
}

TEST_F(UdpServerDispatch, ProgressCallOfEachChunkRunsBeforeTheCallWithBlock) {
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  const Bytes call = NetConvert::Serialize("Store", {Value("big")});
  const Bytes block = {4, 5, 6};
  // The data is laid out as call length, call, block length, block. Each length takes four bytes,
  // hence the 8, and the block begins at 8 plus the size of the call.
  Bytes data(8 + call.size() + block.size());
  WriteInt32Le(data.data(), static_cast<std::int32_t>(call.size()));
  std::copy(call.begin(), call.end(), data.begin() + 4);
  WriteInt32Le(data.data() + 4 + call.size(), 3);
  std::copy(block.begin(), block.end(), data.begin() + 8 + static_cast<std::ptrdiff_t>(call.size()));
  // The progress call carries no arguments; the server appends the percent held so far (0).
  const Bytes progress = NetConvert::Serialize("Count", {});
  peer.SendRaw(BuildClientFrame(NetCmd::ReliableTransport,
                                BuildRTChunkPayload(3, 0, static_cast<std::int32_t>(data.size()), progress, data)));
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(server.mutex);
    return !server.stored.empty();
  }));
  // Waiting for Store is enough, as the progress call must run before it. One call with a total of
  // 0 shows that Count received the appended percent, which is 0 for a first chunk.
  EXPECT_EQ(server.countCalls.load(), 1);
  EXPECT_EQ(server.countTotal.load(), 0);
  std::lock_guard lock(server.mutex);
  EXPECT_EQ(server.stored[0], (std::pair<std::string, Bytes>("big", block)));
}

}  // namespace
}  // namespace net::server::test

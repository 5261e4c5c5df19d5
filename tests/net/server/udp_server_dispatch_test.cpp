// UdpServer dispatch: what the server does with each command of an admitted player's frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/net/server/raw_peer.h"
#include "tests/net/server/test_server.h"
#include "tests/net/share/log_capture.h"

namespace net::server::test {
namespace {

using namespace std::chrono_literals;

class UdpServerDispatch : public ::testing::Test, public ServerFixture {};

std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(text) != std::string::npos;
  }));
}

// True when `peer` receives exactly `frame` within `limit`.
bool Receives(RawPeer& peer, const Bytes& frame, std::chrono::milliseconds limit = 2000ms) {
  return peer.WaitFor([&](const Bytes& d) { return d == frame; }, limit).has_value();
}

Bytes ChunkFrame(std::uint8_t cmd, std::uint8_t kernel, std::int32_t index, std::int32_t total, const Bytes& chunk) {
  return BuildClientFrame(cmd, BuildRTChunkPayload(kernel, index, total, {}, chunk));
}

TEST_F(UdpServerDispatch, LocalCmdComesBackByteForByte) {
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  const Bytes frame = BuildFrame(NetCmd::LocalCmd, NetConvert::Serialize("Hello", {Value("x")}), 77);
  peer.SendRaw(frame);
  EXPECT_TRUE(Receives(peer, frame));
}

TEST_F(UdpServerDispatch, SceneAndAllRelaysReachTheirAudience) {
  RawPeer a(server.port()), b(server.port()), c(server.port());
  const auto pa = Admit(a), pb = Admit(b), pc = Admit(c);
  ASSERT_TRUE(pa && pb && pc);
  ASSERT_TRUE(server.CreateScene(pc, "Other"));

  const Bytes scene = BuildFrame(NetCmd::SceneCmd, NetConvert::Serialize("InScene", {}), 9);
  a.SendRaw(scene);
  EXPECT_TRUE(Receives(a, scene));
  EXPECT_TRUE(Receives(b, scene));
  EXPECT_FALSE(Receives(c, scene, 100ms));

  const Bytes all = BuildFrame(NetCmd::AllCmd, NetConvert::Serialize("ToAll", {}), 10);
  a.SendRaw(all);
  for (RawPeer* p : {&a, &b, &c}) EXPECT_TRUE(Receives(*p, all));

  // A player in no scene relays to nobody.
  ASSERT_TRUE(server.ExitScene(pa, false));
  a.SendRaw(scene);
  EXPECT_FALSE(Receives(b, scene, 100ms));
}

TEST_F(UdpServerDispatch, HeartbeatIsAnsweredWithAnEightByteFrame) {
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  peer.SendFrame(NetCmd::SendHeartbeat);
  EXPECT_EQ(peer.WaitForCommand(NetCmd::RevdHeartbeat), (Bytes{NetCmd::RevdHeartbeat, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(UdpServerDispatch, SafeCallPassesTheCallerAndPlainCallsRunAfterOnInvokeRpc) {
  RawPeer peer(server.port()), other(server.port());
  const auto player = Admit(peer);
  ASSERT_TRUE(player && Admit(other));
  peer.SendCall("Echo", {Value("hi")}, NetCmd::SafeCall);
  const auto echo = peer.WaitForCall("EchoBack");
  ASSERT_TRUE(echo);
  EXPECT_EQ(echo->pars, (std::vector<Value>{Value("hi")}));
  EXPECT_FALSE(other.WaitForCall("EchoBack", 100ms));

  peer.SendCall("Count", {Value(std::int32_t{3})});
  ASSERT_TRUE(Eventually([&] { return server.countTotal.load() == 3; }));
  EXPECT_EQ(server.lastInvoker.load(), player.get());
}

TEST_F(UdpServerDispatch, UnregisteredNameWarnsOnceAndFailingHandlerIsLogged) {
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  net::test::LogCapture warnings(NDebug::LogWarningHandle());
  net::test::LogCapture errors(NDebug::LogErrorHandle());
  peer.SendCall("Nope", {});
  peer.SendCall("Count", {Value("text")});
  peer.SendCall("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(Eventually([&] { return server.countCalls.load() == 1; }));
  ASSERT_TRUE(NDebug::Flush());
  EXPECT_EQ(CountContaining(warnings.Lines(), "没有找到:Nope的Rpc方法!Nope方法没有注册!请使用AddRpcHandle方法注册"), 1u);
  EXPECT_EQ(CountContaining(errors.Lines(), "方法:System.Void Count(System.Int32) 参数:text ,  -> "), 1u);
}

TEST_F(UdpServerDispatch, EntityRpcRunsOnlyThePlayersPrivateProcedure) {
  RawPeer peer(server.port());
  const auto player = Admit(peer);
  ASSERT_TRUE(player);
  peer.SendCall("Private", {Value("mine")}, NetCmd::EntityRpc);
  peer.SendCall("Count", {Value(std::int32_t{1})}, NetCmd::EntityRpc);  // server-wide: not run this way
  peer.SendCall("Count", {Value(std::int32_t{2})});
  ASSERT_TRUE(Eventually([&] { return server.countCalls.load() == 1; }));
  EXPECT_EQ(server.countTotal.load(), 2);
  std::lock_guard lock(player->mutex);
  EXPECT_EQ(player->privateCalls, std::vector<std::string>{"mine"});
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
  const Bytes first(data.begin(), data.begin() + 50000), second(data.begin() + 50000, data.end());
  auto ackIs = [&](std::int32_t index, bool complete) {
    return peer.WaitFor([&](const Bytes& d) {
      if (d.empty() || d[0] != NetCmd::ReliableCallback) return false;
      const auto ack = ParseAckPayload(std::span<const std::uint8_t>(d).subspan(7));
      return ack && ack->index == index && ack->complete == complete;
    }).has_value();
  };
  // A chunk out of order is answered with the index expected and not stored.
  peer.SendRaw(ChunkFrame(NetCmd::ReliableTransport, 1, 1, 70000, second));
  EXPECT_TRUE(ackIs(0, false));
  peer.SendRaw(ChunkFrame(NetCmd::ReliableTransport, 1, 0, 70000, first));
  EXPECT_TRUE(ackIs(1, false));
  peer.SendRaw(ChunkFrame(NetCmd::ReliableTransport, 1, 1, 70000, second));
  EXPECT_TRUE(ackIs(1, true));
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(mutex);
    return !received.empty();
  }));
  std::lock_guard lock(mutex);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], data);
}

TEST_F(UdpServerDispatch, CallWithBlockRunsTheProcedureWithTheBlockLast) {
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  const Bytes call = NetConvert::Serialize("Store", {Value("save")});
  const Bytes block = {9, 8, 7};
  Bytes data(8 + call.size() + block.size());
  WriteInt32Le(data.data(), static_cast<std::int32_t>(call.size()));
  std::copy(call.begin(), call.end(), data.begin() + 4);
  WriteInt32Le(data.data() + 4 + call.size(), 3);
  std::copy(block.begin(), block.end(), data.begin() + 8 + static_cast<std::ptrdiff_t>(call.size()));
  peer.SendRaw(ChunkFrame(NetCmd::ReliableTransport, 2, 0, static_cast<std::int32_t>(data.size()), data));
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(server.mutex);
    return !server.stored.empty();
  }));
  std::lock_guard lock(server.mutex);
  EXPECT_EQ(server.stored[0], (std::pair<std::string, Bytes>("save", block)));
}

TEST_F(UdpServerDispatch, TransferAboveTheLimitIsRefusedAndLogged) {
  server.RTReceiveLimit = 1000;
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  std::atomic<int> completed{0};
  server.OnRevdRTBufferHandle.Subscribe([&](const TestServer::Player&, const Bytes&) { ++completed; });
  net::test::LogCapture warnings(NDebug::LogWarningHandle());
  peer.SendRaw(ChunkFrame(NetCmd::ReliableTransport, 1, 0, 1001, Bytes(1001)));
  peer.SendCall("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(Eventually([&] { return server.countCalls.load() == 1; }));
  ASSERT_TRUE(NDebug::Flush());
  EXPECT_EQ(CountContaining(warnings.Lines(), "可靠传输数据过大"), 1u);
  EXPECT_EQ(completed.load(), 0);
}

TEST_F(UdpServerDispatch, CustomCommandsReachBothHooks) {
  RawPeer peer(server.port());
  ASSERT_TRUE(Admit(peer));
  std::atomic<int> seen{0};
  server.OnRevdCustomBufferHandle.Subscribe(
      [&](const TestServer::Player&, std::uint8_t cmd, std::span<const std::uint8_t> b, std::int32_t i, std::int32_t n) {
        if (cmd == 42 && n == 2 && b[static_cast<std::size_t>(i)] == 5) ++seen;
      });
  peer.SendFrame(42, Bytes{5, 6});
  EXPECT_TRUE(Eventually([&] { return seen.load() == 1; }));
}

}  // namespace
}  // namespace net::server::test

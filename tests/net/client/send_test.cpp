// The client's send path against a loopback peer: call and raw frames, the size limit, frames
// queued while disconnected, and the bound of the send queue.
#include <gtest/gtest.h>

#include "tests/net/client/client_fixture.h"

namespace net::test {
namespace {

using SendPath = UdpClientTest;

TEST_F(SendPath, CallFrameCarriesTheEncodedCall) {
  ASSERT_TRUE(ConnectToPeer());
  client->Send("Ping", {Value(std::int32_t{3}), Value("x")});
  // Send uses the CallRpc command, while CallRpc takes one from the caller; the two calls are told
  // apart by command on the peer's side.
  client->CallRpc(NetCmd::SceneCmd, "Scene", {});
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::CallRpc) == 1 && peer.CountOf(NetCmd::SceneCmd) == 1; }));
  const auto frame = peer.FramesOf(NetCmd::CallRpc).front();
  // Bytes 5 and 6 follow the command byte and the four length bytes and hold the check pair of the
  // header.
  EXPECT_TRUE(CheckPairValid(frame.raw[5], frame.raw[6]));
  const FuncData call = NetConvert::Deserialize(frame.payload);
  EXPECT_EQ(call.name, std::string("Ping"));
  EXPECT_EQ(call.pars, (Pars{Value(std::int32_t{3}), Value("x")}));
}

TEST_F(SendPath, RawSendWithTheDefaultCommandLeavesAsOtherCmd) {
  ASSERT_TRUE(ConnectToPeer());
  client->Send(Bytes{1, 2});
  // A command given by the caller is kept; only the call without one falls back to OtherCmd.
  client->Send(NetCmd::SafeCall, Bytes{3});
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::OtherCmd) == 1 && peer.CountOf(NetCmd::SafeCall) == 1; }));
  EXPECT_EQ(peer.FramesOf(NetCmd::OtherCmd).front().payload, (Bytes{1, 2}));
}

TEST_F(SendPath, FrameOfTheUdpLimitIsRefusedWithItsLogLine) {
  ASSERT_TRUE(ConnectToPeer());
  // With its header this frame is exactly as long as the limit and is refused; the next one is a
  // byte shorter and passes. The limit itself is therefore already too long.
  client->Send(NetCmd::OtherCmd, Bytes(kUdpFrameLimit - kFrameHeaderSize));
  client->Send(NetCmd::OtherCmd, Bytes(kUdpFrameLimit - kFrameHeaderSize - 1));
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::OtherCmd) == 1; }));
  // Proves that the frame which arrived is the shorter one, though the refused one was sent first.
  EXPECT_EQ(peer.FramesOf(NetCmd::OtherCmd).front().raw.size(), static_cast<std::size_t>(kUdpFrameLimit - 1));
  EXPECT_EQ(log.CountContaining("数据太大!请使用SendERT或SendRT进行发送数据!"), 1u);
  // An oversized frame costs only itself, not the connection.
  EXPECT_TRUE(client->Connected());
}

TEST_F(SendPath, CallsQueuedWhileDisconnectedGoOutAfterConnect) {
  client->Send("Early", {Value(true)});
  // Nothing is lost or refused while there is no connection; the call just waits in the queue.
  EXPECT_EQ(client->QueuedSendCount(), 1u);
  ASSERT_TRUE(ConnectToPeer());
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::CallRpc) == 1; }));
  EXPECT_EQ(NetConvert::Deserialize(peer.FramesOf(NetCmd::CallRpc).front().payload).name, std::string("Early"));
}

TEST_F(SendPath, FullQueueRefusesNewFramesAndKeepsTheQueuedOnes) {
  // Set while disconnected, when nothing drains the queue, so the third call is sure to find it
  // full.
  client->SetSendQueueLimit(2);
  client->Send("First", {});
  client->Send("Second", {});
  client->Send("Third", {});
  // The newest call is the one turned away. What was queued earlier stays and later leaves in its
  // order, which is why the last frame at the peer is Second.
  EXPECT_EQ(client->QueuedSendCount(), 2u);
  EXPECT_EQ(log.CountContaining("发送队列已满"), 1u);
  ASSERT_TRUE(ConnectToPeer());
  ASSERT_TRUE(WaitUntil([&] { return peer.CountOf(NetCmd::CallRpc) == 2; }));
  EXPECT_EQ(NetConvert::Deserialize(peer.FramesOf(NetCmd::CallRpc).back().payload).name, std::string("Second"));
}

TEST_F(SendPath, TrafficCountersAreReportedOnceASecond) {
  // Starts at -1 so that it differs from a report of zero frames. It is atomic because the test
  // never pumps, so the report arrives on another thread.
  std::atomic<std::int32_t> framesSent{-1};
  client->OnNetworkDataTraffic.Subscribe([&](std::int32_t sendNumber, std::int32_t, std::int32_t, std::int32_t,
                                             std::int32_t) { framesSent = sendNumber; });
  ASSERT_TRUE(ConnectToPeer());
  client->Send("Counted", {});
  // Reports from before the call was sent may show no traffic, so the wait goes on until one has
  // counted at least one frame.
  EXPECT_TRUE(WaitUntil([&] { return framesSent.load() >= 1; }));
}

}  // namespace
}  // namespace net::test

// TcpClient against a loopback TCP peer: connect, frames both ways split and stacked, close.
#include <gtest/gtest.h>

#include <thread>

#include "net/client/tcp_client.h"
#include "net/share/rpc.h"
#include "tests/net/client/client_fixture.h"
#include "tests/net/client/tcp_peer.h"

namespace net::test {
namespace {

// Receives the calls a peer frame makes by the name Reply. The mutex guards texts, so a test can
// poll Count while calls are still being delivered.
struct Echo {
  static void NetRpcs(RpcTable<Echo>& t) { NET_RPC(t, Echo, Reply); }
  void Reply(std::string text) {
    std::lock_guard lock(mutex);
    texts.push_back(text);
  }
  std::size_t Count() {
    std::lock_guard lock(mutex);
    return texts.size();
  }
  std::mutex mutex;
  std::vector<std::string> texts;
};

class TcpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestTimings(*client);
    client->AddRpcHandle(echo);
  }
  // Drops the fixture's client before the members are destroyed, so the peer and echo still exist
  // while it shuts down.
  void TearDown() override { client.reset(); }
  bool Connect() {
    auto task = client->Connect("127.0.0.1", peer.Port(), {});
    // get() waits for the attempt to end. It may only be called on a valid task, and Connect
    // returns an invalid one when it starts no attempt.
    return task.valid() && task.get();
  }
  // Pumps before each check, because this client is built with true and hands over received calls
  // only when the test pumps it.
  bool PumpUntil(const std::function<bool()>& done) {
    return WaitUntil([&] {
      client->Pump();
      return done();
    });
  }

  TcpPeer peer;
  std::shared_ptr<TcpClient> client = std::make_shared<TcpClient>(true);
  std::shared_ptr<Echo> echo = std::make_shared<Echo>();
  LineLog log{client->Log};
};

TEST_F(TcpClientTest, ConnectsAndSendsFramesOfAnySize) {
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(client->Connected());
  client->Send("Hello", {Value("tcp")});
  // 100000 bytes exceed the peer's 65536-byte read buffer, so this frame needs at least two reads
  // and must be put together again.
  client->Send(NetCmd::OtherCmd, Bytes(100000, 3));
  ASSERT_TRUE(WaitUntil([&] { return peer.Frames().size() >= 2; }));
  const auto frames = peer.Frames();
  EXPECT_EQ(NetConvert::Deserialize(frames[0].payload).name, std::string("Hello"));
  EXPECT_EQ(frames[1].payload.size(), 100000u);
}

TEST_F(TcpClientTest, ConnectWithoutListenerFailsAndLeavesNoSocket) {
  asio::io_context io;
  std::int32_t port = 0;
  {
    asio::ip::tcp::acceptor a(io, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    // The acceptor closes at the end of this block, which leaves a port number that nothing
    // listens on.
    port = a.local_endpoint().port();
  }
  auto task = client->Connect("127.0.0.1", port, {});
  ASSERT_TRUE(task.valid());
  EXPECT_FALSE(task.get());
  EXPECT_FALSE(client->HasSocket());
}

TEST_F(TcpClientTest, FramesSplitAndStackedAcrossWritesAreAllDelivered) {
  ASSERT_TRUE(Connect());
  // Connect can succeed before the peer's thread has stored its socket, and until then
  // TcpPeer::Write drops the bytes silently.
  ASSERT_TRUE(WaitUntil([&] { return peer.Accepted(); }));
  const Bytes a = BuildServerFrame(NetCmd::CallRpc, NetConvert::Serialize("Reply", {Value("one")}));
  const Bytes b = BuildServerFrame(NetCmd::CallRpc, NetConvert::Serialize("Reply", {Value("two")}));
  Bytes both = a;
  // The first write carries the whole first frame and 3 bytes of the second. The client must
  // deliver "one" and keep those 3 bytes until the rest arrives.
  both.insert(both.end(), b.begin(), b.begin() + 3);
  peer.Write(both);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  peer.Write(Bytes(b.begin() + 3, b.end()));
  ASSERT_TRUE(PumpUntil([&] { return echo->Count() == 2; }));
  EXPECT_EQ(echo->texts, (std::vector<std::string>{"one", "two"}));
}

TEST_F(TcpClientTest, CloseSendsNothingAndWritesNoLogLine) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(WaitUntil([&] { return peer.Accepted(); }));
  const auto before = peer.BytesReceived();
  client->Close();
  ASSERT_TRUE(WaitUntil([&] { return peer.Closed(); }));
  // The peer reports Closed only after its read loop has ended, so this count is final.
  EXPECT_EQ(peer.BytesReceived(), before);
  EXPECT_EQ(log.CountContaining("客户端已关闭！"), 0u);
  EXPECT_EQ(client->GetConnectState(), ConnectState::ConnectClosed);
  EXPECT_TRUE(client->AliveWorkers().empty());
}

TEST_F(TcpClientTest, CloseReturnsWhileASendIsBlockedOnAFullStream) {
  // Set before connecting, so the peer does not read even once.
  peer.paused = true;
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(WaitUntil([&] { return peer.Accepted(); }));
  for (int i = 0; i < 64; ++i) client->Send(NetCmd::OtherCmd, Bytes(1 << 20, 1));  // far above the socket buffers
  // A count below 64 shows that the send worker has taken at least one of the 1 MiB frames.
  ASSERT_TRUE(WaitUntil([&] { return client->QueuedSendCount() < 64; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the send worker blocks in a write
  client->Close();
  EXPECT_TRUE(client->AliveWorkers().empty());
  EXPECT_EQ(client->GetConnectState(), ConnectState::ConnectClosed);
  peer.paused = false;
}

TEST_F(TcpClientTest, PeerThatGoesAwayIsReportedLost) {
  auto peer2 = std::make_unique<TcpPeer>();
  auto task = client->Connect("127.0.0.1", peer2->Port(), {});
  ASSERT_TRUE(task.get());
  ASSERT_TRUE(WaitUntil([&] { return peer2->Accepted(); }));
  // The destructor shuts down the accepted socket, which ends the client's stream. The state is
  // then polled without Pump, since only the events wait for it.
  peer2.reset();
  EXPECT_TRUE(WaitUntil([&] { return client->GetConnectState() == ConnectState::ConnectLost; }));
}

}  // namespace
}  // namespace net::test

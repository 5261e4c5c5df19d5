// TcpServer: stream reassembly, admission over a connection, refusals and removal, against a
// raw loopback connection (for byte layouts the client never writes) and the real TcpClient.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <asio.hpp>

#include "net/client/tcp_client.h"
#include "tests/net/server/test_server.h"
#include "tests/net/share/log_capture.h"

namespace net::server::test {
namespace {

using namespace std::chrono_literals;

// A raw TCP connection to the server: writes bytes as given, reads with a bounded wait.
class RawStream {
 public:
  explicit RawStream(std::uint16_t port) {
    socket_.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    // Without this, small writes could be held back and merged, which would undo the split frames
    // some tests send.
    socket_.set_option(asio::ip::tcp::no_delay(true));
    // A 50 ms receive timeout makes ReadFor return to its deadline check even when the server
    // stays silent.
    timeval tv{0, 50 * 1000};
    ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  [[nodiscard]] std::uint16_t LocalPort() const { return socket_.local_endpoint().port(); }
  void Write(const Bytes& bytes) { asio::write(socket_, asio::buffer(bytes)); }
  // Collects what arrives for up to `limit`; `closed` tells whether the server closed.
  Bytes ReadFor(std::chrono::milliseconds limit, bool* closed = nullptr) {
    Bytes all;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A timed-out recv returns a negative value and the loop tries again; only 0, the end of the
    // stream, stops it early. `closed` is written in that case alone, so callers set it to false
    // first. The last recv may overrun the limit by about 50 ms.
    while (std::chrono::steady_clock::now() < deadline) {
      std::uint8_t buffer[4096];
      const ssize_t n = ::recv(socket_.native_handle(), buffer, sizeof buffer, 0);
      if (n == 0) {
        if (closed) *closed = true;
        break;
      }
      if (n > 0) all.insert(all.end(), buffer, buffer + n);
    }
    return all;
  }

 private:
  asio::io_context io_;
  asio::ip::tcp::socket socket_{io_};
};

Bytes Call(std::uint8_t cmd, const std::string& func, const std::vector<Value>& pars) {
  return BuildClientFrame(cmd, NetConvert::Serialize(func, pars));
}

// Joins frames into one buffer so that a single write carries them all and the server can meet
// them in one read.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class TcpServerTest : public ::testing::Test {
 protected:
  // The server is already running when a test body starts; a test that has to change timers before
  // the start makes its own server instead.
  TcpServerTest() { server.StartOnFreePort(); }
  std::vector<std::string> PrivateCalls(const TcpTestServer::Player& p) {
    // Copies under the player's lock, because the server may append to the list while the test
    // polls it.
    std::lock_guard lock(p->mutex);
    return p->privateCalls;
  }
  TcpTestServer server;
};

TEST_F(TcpServerTest, FramesInTheAdmittingReadAreThePlayersFramesInOrder) {
  RawStream peer(server.port());
  // The first frame admits the connection, and the two behind it must be handed to the player just
  // created, not lost with the admission.
  peer.Write(Cat({Call(NetCmd::EntityRpc, "Hello", {}), Call(NetCmd::EntityRpc, "Private", {Value("a")}),
                  Call(NetCmd::EntityRpc, "Private", {Value("b")})}));
  ASSERT_TRUE(WaitUntil([&] { return server.Clients.Count() == 1; }));
  // The peer's local port is the remote port the server sees, which is how its player is found.
  const auto player = server.PlayerAt(peer.LocalPort());
  ASSERT_TRUE(player);
  EXPECT_TRUE(WaitUntil([&] { return PrivateCalls(player).size() == 2; }));
  EXPECT_EQ(PrivateCalls(player), (std::vector<std::string>{"a", "b"}));
  // Exactly one Identify came (it may be resent until acknowledged, with the same index).
  const Bytes got = peer.ReadFor(50ms);
  // Seven bytes is the length of a frame header, so the command byte is there to be read.
  ASSERT_GE(got.size(), 7u);
  EXPECT_EQ(got[0], NetCmd::Identify);
  EXPECT_EQ(server.Players.Count(), 1u);
}

TEST_F(TcpServerTest, TwoFramesInOneReadAreBothHandledInOrder) {
  RawStream peer(server.port());
  peer.Write(Call(NetCmd::EntityRpc, "Hello", {}));
  ASSERT_TRUE(WaitUntil([&] { return server.Clients.Count() == 1; }));
  const auto player = server.PlayerAt(peer.LocalPort());
  peer.Write(
      Cat({Call(NetCmd::EntityRpc, "Private", {Value("one")}), Call(NetCmd::EntityRpc, "Private", {Value("two")})}));
  EXPECT_TRUE(WaitUntil([&] { return PrivateCalls(player).size() == 2; }));
  EXPECT_EQ(PrivateCalls(player), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TcpServerTest, FrameSplitOverThreeReadsIsHandledOnce) {
  RawStream peer(server.port());
  peer.Write(Call(NetCmd::EntityRpc, "Hello", {}));
  ASSERT_TRUE(WaitUntil([&] { return server.Clients.Count() == 1; }));
  const auto player = server.PlayerAt(peer.LocalPort());
  const Bytes frame = Call(NetCmd::CallRpc, "Count", {Value(std::int32_t{4})});
  // Cuts the frame at byte 3 and at two thirds. A 40-byte frame would give pieces of 3, 23 and 14
  // bytes.
  const std::size_t third = frame.size() / 3;
  peer.Write(Bytes(frame.begin(), frame.begin() + 3));  // not even the length field yet
  // The pauses give the server time to read each piece on its own.
  std::this_thread::sleep_for(20ms);
  peer.Write(Bytes(frame.begin() + 3, frame.begin() + 2 * third));
  std::this_thread::sleep_for(20ms);
  peer.Write(Bytes(frame.begin() + 2 * third, frame.end()));
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() == 1; }));
  // The count has already reached 1; this wait gives a second, wrong handling time to show.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(server.countCalls.load(), 1);
  EXPECT_EQ(server.countTotal.load(), 4);
  EXPECT_EQ(std::dynamic_pointer_cast<TcpConnection>(player->Client)->Stream().stack(), 0);
}

TEST_F(TcpServerTest, SixMebibyteLengthDropsTheRestOfThatReadOnly) {
  RawStream peer(server.port());
  peer.Write(Call(NetCmd::EntityRpc, "Hello", {}));
  ASSERT_TRUE(WaitUntil([&] { return server.Clients.Count() == 1; }));
  net::test::LogCapture errors(NDebug::LogErrorHandle());
  // A bare header: the command, four bytes of length in little-endian order, then two more bytes,
  // the last taken from CRCCode(). The length written at offset 1 is 6 * 1024 * 1024 = 6291456,
  // and no payload of that size follows.
  Bytes huge = {NetCmd::CallRpc, 0, 0, 0, 0, 0, CRCCode()[0]};
  WriteInt32Le(huge.data() + 1, 6 * 1024 * 1024);
  peer.Write(Cat({huge, Call(NetCmd::CallRpc, "Count", {Value(std::int32_t{1})})}));
  // Keeps the next write out of the read that carries the bad length.
  std::this_thread::sleep_for(30ms);
  peer.Write(Call(NetCmd::CallRpc, "Count", {Value(std::int32_t{10})}));
  // Waits for at least one call rather than exactly one, so that a wrongly accepted first call
  // shows in the total: 11 instead of 10.
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() >= 1; }));
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(server.countTotal.load(), 10);
  ASSERT_TRUE(NDebug::Flush());
  const auto lines = errors.Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("数据帧长度无效(6291456)") != std::string::npos; }),
            1);
  // The bad length costs the rest of that read, not the connection.
  EXPECT_EQ(server.Clients.Count(), 1u);
}

TEST_F(TcpServerTest, RefusedConnectionIsAnsweredAndClosed) {
  server.OnlineLimit = 1;
  // Both connections open at the TCP level whatever the limit; admission is decided when a Hello
  // frame arrives, so the second one is sent only after the first has been counted.
  RawStream first(server.port()), second(server.port());
  first.Write(Call(NetCmd::EntityRpc, "Hello", {}));
  ASSERT_TRUE(WaitUntil([&] { return server.Clients.Count() == 1; }));
  second.Write(Call(NetCmd::EntityRpc, "Hello", {}));
  bool closed = false;
  const Bytes got = second.ReadFor(2000ms, &closed);
  // The whole stream is compared: one header with a zero length and nothing after it before the
  // close.
  EXPECT_EQ(got, (Bytes{NetCmd::BlockConnection, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(closed);
  EXPECT_EQ(server.blockConnection.load(), 1);
}

TEST(TcpServerTimers, UnknownConnectionPastItsTimeIsClosed) {
  TcpTestServer server;
  // Short times are set before the start so that the 30 ms limit passes well within the two
  // seconds the peer waits.
  server.HeartTime = 10;
  server.UnClientTimeoutMs = 30;
  server.StartOnFreePort();
  RawStream peer(server.port());
  // A reliable chunk as the first frame does not admit the connection, so it is held in UnClients
  // until its time runs out.
  peer.Write(BuildClientFrame(NetCmd::ReliableTransport, BuildRTChunkPayload(1, 0, 4, {}, Bytes{1, 2, 3, 4})));
  ASSERT_TRUE(WaitUntil([&] { return server.UnClients.Count() == 1; }));
  bool closed = false;
  peer.ReadFor(2000ms, &closed);
  EXPECT_TRUE(closed);
  EXPECT_EQ(server.UnClients.Count(), 0u);
}

// The real client over TCP.
struct StreamClient {
  StreamClient() {
    client->SetHeartTime(200);
    client->SetConnectTimeout(1000);
    client->SetCloseWaitTime(5);
  }
  bool Connect(std::uint16_t port) {
    // Connect may hand back an invalid task, on which get() must not be called; that counts as a
    // failed connection.
    auto task = client->Connect("127.0.0.1", port, {});
    return task.valid() && task.get();
  }
  // Default member initializers run before the constructor body, so the client exists when the
  // settings above are applied.
  std::shared_ptr<TcpClient> client = std::make_shared<TcpClient>(false);
};

TEST_F(TcpServerTest, ClientIsAdmittedGetsOperationsAndIsRemovedAtOnceWhenItCloses) {
  std::atomic<int> removed{0};
  server.OnRemoveClientEvent.Subscribe([&](const TcpTestServer::Player&) { ++removed; });
  StreamClient c;
  ASSERT_TRUE(c.Connect(server.port()));
  c.client->Send("Count", {Value(std::int32_t{6})});
  ASSERT_TRUE(WaitUntil([&] { return server.countTotal.load() == 6; }));
  // The identifier reaches the client separately from the call's effect on the server, and the
  // player lookup below needs it.
  ASSERT_TRUE(WaitUntil([&] { return !c.client->Identify().empty(); }));
  const auto player = server.Players.Get(c.client->Identify());
  ASSERT_TRUE(player);

  std::atomic<int> operations{0};
  // The test runs no main-thread loop, so the handler must not depend on one.
  c.client->SetOperationSyncInMainThread(false);
  c.client->OnOperationSync.Subscribe(
      [&](const OperationList& l) { operations += static_cast<int>(l.operations.size()); });
  // The three operations may arrive in one list or several, which is why the handler adds up list
  // sizes instead of counting events.
  for (std::int32_t i = 0; i < 3; ++i) server.AddOperation(player, Operation(1, "op", i));
  EXPECT_TRUE(WaitUntil([&] { return operations.load() == 3; }));

  c.client->Close();
  // The tables are checked without a further wait, so they must already be updated when the
  // removal event fires.
  EXPECT_TRUE(WaitUntil([&] { return removed.load() == 1; }));
  EXPECT_EQ(server.Clients.Count(), 0u);
  EXPECT_FALSE(server.Players.Contains(player->playerID()));
}

TEST_F(TcpServerTest, LargeReliableSendReachesTheClientOverTheStream) {
  StreamClient c;
  ASSERT_TRUE(c.Connect(server.port()));
  Latest<Bytes> received;
  // Subscribed before the server sends, so the data cannot arrive ahead of the handler.
  c.client->OnRevdRTDataBuffer.Subscribe([&](const Bytes& d) { received.Set(d); });
  c.client->Send("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(WaitUntil([&] { return !c.client->Identify().empty(); }));
  const auto player = server.Players.Get(c.client->Identify());
  ASSERT_TRUE(player);
  Bytes data(300000);
  // The pattern is i * 3 modulo 256, so byte 100 holds 300 - 256 = 44. It repeats only every 256
  // bytes, and a piece shifted by any other distance breaks the comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 3);
  server.SendRT(player, RTCmd::PublicRT, SendRTProgress(), data);
  EXPECT_EQ(received.Wait(), data);
}

TEST_F(TcpServerTest, CloseClosesEveryConnection) {
  RawStream peer(server.port());
  peer.Write(Call(NetCmd::EntityRpc, "Hello", {}));
  ASSERT_TRUE(WaitUntil([&] { return server.Clients.Count() == 1; }));
  server.Close();
  // There is no wait here: the table has to be empty by the time Close returns. The peer then has
  // to see the end of its stream.
  EXPECT_EQ(server.Clients.Count(), 0u);
  bool closed = false;
  peer.ReadFor(2000ms, &closed);
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace net::server::test

// UdpServer with the real network client over loopback: admission, replies, relays, large
// reliable transfers both ways, operation batches, refusals and a server restart.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "net/client/udp_client.h"
#include "tests/net/server/test_server.h"
#include "tests/net/share/log_capture.h"

namespace net::server::test {
namespace {

using namespace std::chrono_literals;

// Runs real clients against a live server over loopback and judges each exchange by what handlers,
// hooks and the log recorded. A test joins a client to get its player record, sends from one end,
// then polls counters or mutex-guarded lists that other threads fill. Where something must not
// happen, the test first waits for a later call or the wanted reply, and that arrival marks the
// moment to check. Log tests flush NDebug before they count matching lines, so a line still on its
// way is not missed.
std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// The client side's procedures: each records what reached it.
class ClientHandlers {
 public:
  // The tests and the server's Echo name these procedures by string, so renaming one here means
  // changing the sends that use it.
  static void NetRpcs(RpcTable<ClientHandlers>& t) {
    NET_RPC(t, ClientHandlers, EchoBack);
    NET_RPC(t, ClientHandlers, InScene);
    NET_RPC(t, ClientHandlers, ToAll);
    NET_RPC(t, ClientHandlers, Big);
    NET_RPC(t, ClientHandlers, Attached);
  }
  void EchoBack(std::string text) {
    std::lock_guard lock(mutex);
    echoes.push_back(std::move(text));
  }
  void InScene() { ++inScene; }
  void ToAll() { ++toAll; }
  void Big(Bytes data) { big.Set(std::move(data)); }
  // Latest keeps a single pair, so name and block are handed over together and a waiting test
  // can't see one without the other.
  void Attached(std::string name, Bytes block) { attached.Set({std::move(name), std::move(block)}); }

  std::mutex mutex;
  std::vector<std::string> echoes;
  Latest<Bytes> big;
  Latest<std::pair<std::string, Bytes>> attached;
  std::atomic<int> inScene{0};
  std::atomic<int> toAll{0};
};

// One real client with its handlers, run on the client's own dispatch worker.
struct Client {
  // Member initialisers have already built both objects when this body runs. The handlers are
  // registered before any Connect, so the first call from the server already finds its procedure.
  Client() {
    client->SetHeartTime(200);  // seldom: a slow (sanitized) run must not make it reconnect
    client->SetConnectTimeout(1000);
    client->SetCloseWaitTime(5);
    client->AddRpcHandle(handlers);
  }
  // An invalid task counts as a failed connect and is not waited on; otherwise get blocks the test
  // until the attempt has a result.
  bool Connect(std::uint16_t port) {
    auto task = client->Connect("127.0.0.1", port, {});
    return task.valid() && task.get();
  }
  std::shared_ptr<UdpClient> client = std::make_shared<UdpClient>(false);
  std::shared_ptr<ClientHandlers> handlers = std::make_shared<ClientHandlers>();
};

// ServerFixture's constructor starts the server before the test body runs. Clients are locals of
// the body, so they are destroyed while the server still exists.
class UdpServerWithClient : public ::testing::Test, public ServerFixture {
 protected:
  // Connects, makes the first call and waits until the server holds the player and the
  // client knows its identifier.
  TestServer::Player Join(Client& c) {
    if (!c.Connect(server.port())) return nullptr;
    // The test server registers no procedure of this name, so the call gets the client admitted
    // and leaves countTotal and countCalls at zero for the test.
    c.client->Send("Hello", {});
    TestServer::Player player;
    WaitUntil([&] {
      // A record without an identifier would equal a client that has not learned its own, as both
      // strings are empty. The check for empty keeps such a pair from matching.
      for (const auto& p : server.GetClients())
        if (!c.client->Identify().empty() && p->playerID() == c.client->Identify()) player = p;
      return player != nullptr;
    });
    // Null when the wait ran out, which is why callers assert on the result before using it.
    return player;
  }
};

TEST_F(UdpServerWithClient, FirstCallAdmitsAndRunsAndTheClientLearnsADecimalIdentifier) {
  Client c;
  ASSERT_TRUE(c.Connect(server.port()));
  c.client->Send("Count", {Value(std::int32_t{5})});
  // The admitting frame is the player's first frame: its call ran.
  EXPECT_TRUE(WaitUntil([&] { return server.countTotal.load() == 5; }));
  // The identifier travels separately from the call, so Count having run does not mean the client
  // knows it yet.
  ASSERT_TRUE(WaitUntil([&] { return !c.client->Identify().empty(); }));
  const std::string id = c.client->Identify();
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char ch) { return ch >= '0' && ch <= '9'; }));
  EXPECT_LT(std::stol(id), 9999999);
  const auto player = server.Players.Get(id);
  ASSERT_TRUE(player);
  // Admission must take the peer out of UnClients, list it under its identifier and place it in
  // MainScene.
  EXPECT_EQ(server.UnClients.Count(), 0u);
  EXPECT_EQ(player->sceneID(), "MainScene");
  EXPECT_TRUE(server.Scenes.Get("MainScene")->Contains(player));
}

class NamedServer : public TestServer {
 public:
  // Close runs while this class's override still exists. Left to the base destructor, it would
  // come after this part of the object is gone, with server threads still able to call the hook.
  ~NamedServer() override { Close(); }
  Player OnUnClientRequest(const Player& unClient, std::uint8_t, std::span<const std::uint8_t>, std::int32_t,
                           std::int32_t) override {
    // The same record is returned with its identifier already filled in, and the server must keep
    // that one instead of assigning a number.
    unClient->SetPlayerID("hero");
    return unClient;
  }
};

TEST(UdpServerHooks, IdentifierSetByTheAdmissionHookIsKept) {
  NamedServer server;
  server.StartOnFreePort();
  Client c;
  ASSERT_TRUE(c.Connect(server.port()));
  c.client->Send("Count", {Value(std::int32_t{1})});
  EXPECT_TRUE(WaitUntil([&] { return c.client->Identify() == "hero"; }));
  EXPECT_TRUE(server.Players.Contains("hero"));
}

TEST_F(UdpServerWithClient, QuitOnCloseRemovesThePlayer) {
  Client c;
  const auto player = Join(c);
  ASSERT_TRUE(player);
  net::test::LogCapture log(NDebug::LogHandle());
  c.client->Close();
  // Frames the client still had queued may follow its quit frame and admit the endpoint anew,
  // so the test looks for this player record, not for an empty map.
  ASSERT_TRUE(WaitUntil([&] { return server.Clients.Get(player->RemotePoint) != player; }));
  // The shared pointer held by the test keeps the record readable after the server has dropped it,
  // so its identifier can still be looked up.
  EXPECT_FALSE(server.Players.Contains(player->playerID()));
  ASSERT_TRUE(NDebug::Flush());
  EXPECT_EQ(CountContaining(log.Lines(), "[" + player->playerID() + "]玩家退出游戏!"), 1u);
}

TEST_F(UdpServerWithClient, UnregisteredNameWarnsOnceAndFailingHandlerIsLogged) {
  Client c;
  ASSERT_TRUE(Join(c));
  net::test::LogCapture warnings(NDebug::LogWarningHandle());
  net::test::LogCapture errors(NDebug::LogErrorHandle());
  c.client->Send("Nope", {});
  // Text can't become the Int32 that Count takes, so the procedure does not run and the failure
  // goes to the error log.
  c.client->Send("Count", {Value("text")});
  // This valid call is the marker: once it has run, the two bad ones before it have been dealt
  // with. A count of exactly 1 also shows that the text call did not get through.
  c.client->Send("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() == 1; }));
  ASSERT_TRUE(NDebug::Flush());
  EXPECT_EQ(CountContaining(warnings.Lines(), "没有找到:Nope的Rpc方法!Nope方法没有注册!请使用AddRpcHandle方法注册"),
            1u);
  EXPECT_EQ(CountContaining(errors.Lines(), "方法:System.Void Count(System.Int32) 参数:text ,  -> "), 1u);
}

TEST_F(UdpServerWithClient, EntityRpcRunsOnlyThePlayersPrivateProcedure) {
  Client c;
  const auto player = Join(c);
  ASSERT_TRUE(player);
  c.client->Send(NetCmd::EntityRpc, "Private", {Value("mine")});
  c.client->Send(NetCmd::EntityRpc, "Count", {Value(std::int32_t{1})});  // server-wide: not run this way
  // Marker call with its own amount. If the EntityRpc call had reached the server's Count, its 1
  // would be in the total, so a total of 2 rules it out.
  c.client->Send("Count", {Value(std::int32_t{2})});
  ASSERT_TRUE(WaitUntil([&] { return server.countCalls.load() == 1; }));
  EXPECT_EQ(server.countTotal.load(), 2);
  std::lock_guard lock(player->mutex);
  EXPECT_EQ(player->privateCalls, std::vector<std::string>{"mine"});
}

TEST_F(UdpServerWithClient, CallWithBlockRunsTheProcedureWithTheBlockLast) {
  Client c;
  ASSERT_TRUE(Join(c));
  const Bytes block = {9, 8, 7};
  // Store takes a name and a block. The name is passed as an ordinary argument and the block is
  // appended as the last one.
  c.client->SendERT(block, "Store", {Value("save")});
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(server.mutex);
    return !server.stored.empty();
  }));
  std::lock_guard lock(server.mutex);
  EXPECT_EQ(server.stored[0], (std::pair<std::string, Bytes>("save", block)));
}

TEST_F(UdpServerWithClient, UploadAboveTheLimitIsRefusedAndLogged) {
  // One byte decides: the upload below is 1001 bytes against a limit of 1000.
  server.RTReceiveLimit = 1000;
  Client c;
  ASSERT_TRUE(Join(c));
  std::atomic<int> completed{0};
  server.OnRevdRTBufferHandle.Subscribe([&](const TestServer::Player&, const Bytes&) { ++completed; });
  net::test::LogCapture warnings(NDebug::LogWarningHandle());
  c.client->SendRT(RTCmd::PublicRT, SendRTProgress(), Bytes(1001));
  ASSERT_TRUE(WaitUntil([&] {
    // The warning comes from a server thread at an unknown moment, so each poll flushes the log
    // before counting. One line or more will do.
    NDebug::Flush();
    return CountContaining(warnings.Lines(), "可靠传输数据过大") >= 1;
  }));
  EXPECT_EQ(completed.load(), 0);
}

TEST_F(UdpServerWithClient, CustomCommandsReachTheHooks) {
  Client c;
  ASSERT_TRUE(Join(c));
  std::atomic<int> seen{0};
  server.OnRevdCustomBufferHandle.Subscribe([&](const TestServer::Player&, std::uint8_t cmd,
                                                std::span<const std::uint8_t> b, std::int32_t i, std::int32_t n) {
    // The payload starts at offset i of the span and is n bytes long, so its first byte is b[i],
    // not b[0]. For the bytes 5, 6 that gives n = 2 and b[i] = 5.
    if (cmd == 42 && n == 2 && b[static_cast<std::size_t>(i)] == 5) ++seen;
  });
  c.client->Send(42, Bytes{5, 6});
  EXPECT_TRUE(WaitUntil([&] { return seen.load() == 1; }));
}

TEST_F(UdpServerWithClient, SafeCallEchoReachesOnlyTheCallerAndPlainCallsFollowOnInvokeRpc) {
  Client a, b;
  const auto pa = Join(a);
  ASSERT_TRUE(pa && Join(b));
  a.client->Send("Count", {Value(std::int32_t{3})});
  ASSERT_TRUE(WaitUntil([&] { return server.countTotal.load() == 3; }));
  // The hook's record is read as soon as the procedure's effect shows, so the test relies on
  // OnInvokeRpc running before the procedure does.
  EXPECT_EQ(server.lastInvoker.load(), pa.get());
  a.client->Send(NetCmd::SafeCall, "Echo", {Value("hi")});
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(a.handlers->mutex);
    return !a.handlers->echoes.empty();
  }));
  // The caller already has its echo; this pause gives a stray copy time to reach the other client
  // before its list is checked.
  std::this_thread::sleep_for(50ms);
  std::lock_guard lock(b.handlers->mutex);
  EXPECT_TRUE(b.handlers->echoes.empty());
}

TEST_F(UdpServerWithClient, RelaysReachTheirAudience) {
  Client a, b, c;
  const auto pa = Join(a), pb = Join(b), pc = Join(c);
  ASSERT_TRUE(pa && pb && pc);
  // Moves the third player out of MainScene, which leaves a and b as the audience of the scene
  // relay.
  ASSERT_TRUE(server.CreateScene(pc, "Other"));
  a.client->Send(NetCmd::SceneCmd, "InScene", {});
  // Sent after the scene relay on purpose: when this one has reached all three clients, the
  // inScene counters can be judged.
  a.client->Send(NetCmd::AllCmd, "ToAll", {});
  EXPECT_TRUE(WaitUntil([&] { return a.handlers->toAll == 1 && b.handlers->toAll == 1 && c.handlers->toAll == 1; }));
  EXPECT_EQ(a.handlers->inScene.load(), 1);
  EXPECT_EQ(b.handlers->inScene.load(), 1);
  EXPECT_EQ(c.handlers->inScene.load(), 0);
  // A player in no scene relays to nobody.
  ASSERT_TRUE(server.ExitScene(pa, false));
  a.client->Send(NetCmd::SceneCmd, "InScene", {});
  a.client->Send(NetCmd::AllCmd, "ToAll", {});
  // The second ToAll proves that the server has handled a's later frames, so an inScene count
  // still at 1 means the scene relay went nowhere.
  EXPECT_TRUE(WaitUntil([&] { return b.handlers->toAll == 2; }));
  EXPECT_EQ(b.handlers->inScene.load(), 1);
}

TEST_F(UdpServerWithClient, MebibyteReliableSendReachesTheClientWhole) {
  Client c;
  const auto player = Join(c);
  ASSERT_TRUE(player);
  Bytes data(1 << 20);
  // The low byte of i * 13 repeats every 256 bytes, so the shifted term is added to tell one KiB
  // from the next: byte 0 is 0, byte 1024 is 0 + 1 = 1. Misplaced chunks then show up in the
  // comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 13 + (i >> 10));
  std::atomic<bool> complete{false};
  // The flag latches: once Complete has been reported, a later report with another state can't
  // clear it.
  server.SendRT(player, "Big", [&](float, RTState s) { complete = complete || s == RTState::Complete; }, {Value(data)});
  // Wait gives nullopt when its limit passes, which is unequal to any data, so a lost transfer
  // fails the test instead of hanging it.
  EXPECT_EQ(c.handlers->big.Wait(), data);
  EXPECT_TRUE(WaitUntil([&] { return complete.load(); }));
}

TEST_F(UdpServerWithClient, CallWithBlockFromTheServerReachesTheClient) {
  Client c;
  const auto player = Join(c);
  ASSERT_TRUE(player);
  const Bytes block(70000, 0x5A);  // two chunks
  server.SendERT(player, RTCmd::PublicRT, SendRTProgress(), block, "Attached", {Value("save")});
  EXPECT_EQ(c.handlers->attached.Wait(), (std::pair<std::string, Bytes>("save", block)));
}

TEST_F(UdpServerWithClient, ClientUploadReachesTheServerWhole) {
  Client c;
  ASSERT_TRUE(Join(c));
  Latest<Bytes> received;
  server.OnRevdRTBufferHandle.Subscribe([&](const TestServer::Player&, const Bytes& d) { received.Set(d); });
  Bytes data(120000);
  // The shifted term changes the pattern every 512 bytes: byte 0 is 0 and byte 512 is 0 ^ 1 = 1.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i ^ (i >> 9));
  c.client->SendRT(RTCmd::PublicRT, SendRTProgress(), data);
  EXPECT_EQ(received.Wait(), data);
}

TEST_F(UdpServerWithClient, OperationBatchesArriveInOrder) {
  Client c;
  const auto player = Join(c);
  ASSERT_TRUE(player);
  std::mutex mutex;
  std::vector<std::int32_t> seen;
  c.client->SetOperationSyncInMainThread(false);
  c.client->OnOperationSync.Subscribe([&](const OperationList& list) {
    std::lock_guard lock(mutex);
    for (const Operation& op : list.operations) seen.push_back(op.index);
  });
  // More operations than the thousand that fit one batch, so order must hold across batches too.
  // Each index equals its position.
  for (std::int32_t i = 0; i < 1500; ++i) server.AddOperation(player, Operation(1, "op", i));
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard lock(mutex);
    return seen.size() >= 1500;
  }));
  std::lock_guard lock(mutex);
  // The wait ends at 1500 or more; the exact check then catches operations delivered twice.
  ASSERT_EQ(seen.size(), 1500u);
  for (std::int32_t i = 0; i < 1500; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
}

TEST_F(UdpServerWithClient, AnsweringClientOutlivesManyHeartbeatTicks) {
  // The fixture has already started the server, so it is closed to start again with the short
  // heartbeat. Start(0) may pick another port, which Join reads afterwards.
  server.Close();
  server.HeartTime = 10;
  server.Start(0);
  Client c;
  const auto player = Join(c);
  ASSERT_TRUE(player);
  std::this_thread::sleep_for(200ms);  // twenty ticks; five unanswered would remove it
  // Compares records, not just presence: a client that was removed and admitted again would have a
  // different record at the same endpoint.
  EXPECT_EQ(server.PlayerAt(player->RemotePoint.port), player);
}

TEST_F(UdpServerWithClient, FullServerTellsTheClient) {
  server.OnlineLimit = 1;
  Client a, b;
  ASSERT_TRUE(Join(a));
  std::atomic<int> blocked{0};
  b.client->OnBlockConnectionHandle.Subscribe([&] { ++blocked; });
  // Connecting succeeds even though the server is full. The refusal comes with the first call, so
  // the subscription above is already in place by then.
  ASSERT_TRUE(b.Connect(server.port()));
  b.client->Send("Count", {Value(std::int32_t{1})});
  EXPECT_TRUE(WaitUntil([&] { return blocked.load() >= 1; }));
  EXPECT_EQ(server.Clients.Count(), 1u);
}

TEST(UdpServerRestart, ClientOfARestartedServerIsServedAgain) {
  auto first = std::make_unique<TestServer>();
  first->StartOnFreePort();
  const std::int32_t port = first->Port;
  Client c;
  ASSERT_TRUE(c.Connect(static_cast<std::uint16_t>(port)));
  c.client->Send("Count", {Value(std::int32_t{1})});
  ASSERT_TRUE(WaitUntil([&] { return first->countTotal.load() == 1; }));
  // Destroying the first server closes it and frees the port, which the second must bind so that
  // the client's endpoint stays valid.
  first.reset();
  TestServer second;
  second.Start(port);
  // The client never noticed; its next call admits it on the new server and is not lost.
  c.client->Send("Count", {Value(std::int32_t{7})});
  EXPECT_TRUE(WaitUntil([&] { return second.countTotal.load() == 7; }));
}

}  // namespace
}  // namespace net::server::test

// MainServer: sub-servers on free ports, SwitchPort answers, a new sub-server when all are full.

#include <gtest/gtest.h>
#include <unistd.h>

#include "net/client/udp_client.h"
#include "net/server/main_server.h"
#include "tests/net/server/raw_peer.h"
#include "tests/net/server/test_server.h"

namespace net::server::test {
namespace {

using Main = MainServer<TestPlayer, TestScene, TestServer>;

class MainServerTest : public ::testing::Test {
 protected:
  explicit MainServerTest(std::int32_t limit = 2) {
    // Above the system's range for port-0 sockets (32768-60999 here), where other tests pick
    // their ports; test processes run side by side, so each starts its search somewhere else.
    main.StartPort = NetPort::GetFirstAvailablePort(61000 + static_cast<std::int32_t>(::getpid() % 250) * 16, 65535);
    main.SubServerLimit = limit;
    main.OnCreateServer.Subscribe([this](TestServer*) { ++created; });
    main.Start(0);
  }
  // The port a SwitchPort answer to a first call from `peer` names; 0 when none came.
  static std::int32_t SwitchPortFor(RawPeer& peer) {
    peer.SendCall("Hello", {}, NetCmd::EntityRpc);
    const auto d = peer.WaitForCommand(NetCmd::SwitchPort);
    if (!d) return 0;
    return ParseSwitchPortPayload(std::span<const std::uint8_t>(*d).subspan(7)).value_or(0);
  }
  // Fills `server` with `n` raw players.
  std::vector<std::unique_ptr<RawPeer>> Fill(TestServer& server, std::size_t n) {
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (std::size_t i = 0; i < n; ++i) {
      peers.push_back(std::make_unique<RawPeer>(server.port()));
      peers.back()->SendCall("Hello", {}, NetCmd::EntityRpc);
    }
    WaitUntil([&] { return server.Clients.Count() == n; }, std::chrono::seconds(10));
    return peers;
  }

  Main main;
  std::atomic<int> created{0};
};

TEST_F(MainServerTest, AnswersWithTheFirstSubServerAndStartsANewOneWhenAllAreFull) {
  ASSERT_EQ(main.ServerArea().size(), 1u);
  TestServer& first = *main.ServerArea()[0];
  EXPECT_GE(first.Port.load(), main.StartPort.load());  // the first free one from there
  EXPECT_EQ(first.OnlineLimit.load(), 2);
  RawPeer asker(static_cast<std::uint16_t>(main.Port.load()));
  EXPECT_EQ(SwitchPortFor(asker), first.Port.load());
  EXPECT_EQ(main.UnClients.Count(), 0u);
  EXPECT_EQ(main.Clients.Count(), 0u);

  const auto players = Fill(first, 2);
  ASSERT_EQ(first.Clients.Count(), 2u);
  RawPeer late(static_cast<std::uint16_t>(main.Port.load()));
  const std::int32_t next = SwitchPortFor(late);
  ASSERT_EQ(main.ServerArea().size(), 2u);
  EXPECT_EQ(next, main.ServerArea()[1]->Port.load());
  EXPECT_NE(next, first.Port.load());
  EXPECT_GE(next, main.StartPort.load());
  EXPECT_EQ(created.load(), 2);
}

TEST_F(MainServerTest, ClientFollowsTheSwitchAndIsServedByTheSubServer) {
  auto client = std::make_shared<UdpClient>(false);
  client->SetConnectTimeout(1000);
  client->SetCloseWaitTime(5);
  client->SetHeartTime(200);
  auto task = client->Connect("127.0.0.1", static_cast<std::uint16_t>(main.Port.load()), {});
  ASSERT_TRUE(task.valid() && task.get());
  client->Send("Hello", {});
  TestServer& sub = *main.ServerArea()[0];
  ASSERT_TRUE(WaitUntil([&] { return client->Port() == sub.Port.load() && client->Connected(); }));
  client->Send("Count", {Value(std::int32_t{9})});
  EXPECT_TRUE(WaitUntil([&] { return sub.countTotal.load() == 9; }));
}

class MainServerAtFullSize : public MainServerTest {
 protected:
  MainServerAtFullSize() : MainServerTest(500) {}
};

TEST_F(MainServerAtFullSize, FiveHundredPlayersMakeItStartASecondSubServer) {
  TestServer& first = *main.ServerArea()[0];
  const auto players = Fill(first, 500);
  ASSERT_EQ(first.Clients.Count(), 500u);
  RawPeer late(static_cast<std::uint16_t>(main.Port.load()));
  const std::int32_t next = SwitchPortFor(late);
  ASSERT_EQ(main.ServerArea().size(), 2u);
  EXPECT_EQ(next, main.ServerArea()[1]->Port.load());
}

}  // namespace
}  // namespace net::server::test

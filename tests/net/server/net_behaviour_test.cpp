// NetBehaviour: application objects register their marked procedures with the running server.

#include <gtest/gtest.h>

#include "net/server/net_behaviour.h"
#include "tests/net/server/raw_peer.h"
#include "tests/net/server/test_server.h"

namespace net::server::test {
namespace {

class Shop {
 public:
  static void NetRpcs(RpcTable<Shop>& t) { NET_RPC(t, Shop, Buy); }
  void Buy(std::int32_t item) { bought = item; }
  std::atomic<std::int32_t> bought{0};
};

using Behaviour = NetBehaviour<TestPlayer, TestScene>;

TEST(NetBehaviour, RegistersWithTheRunningServerOnceAndRemoves) {
  TestServer server;
  server.StartOnFreePort();
  auto shop = std::make_shared<Shop>();
  EXPECT_EQ(Behaviour::GetRpcs(shop).size(), 1u);
  EXPECT_EQ(Behaviour::AddRpcs(shop), 1u);
  EXPECT_EQ(Behaviour::AddRpcs(shop), 0u);  // without append an owner is registered once
  RawPeer peer(server.port());
  peer.SendCall("Buy", {Value(std::int32_t{12})});
  EXPECT_TRUE(WaitUntil([&] { return shop->bought.load() == 12; }));

  Behaviour::RemoveRpc(server, shop);
  EXPECT_FALSE(server.RpcsDic().contains("Buy"));
  server.Close();
  EXPECT_EQ(Behaviour::AddRpcs(shop), 0u);  // no server runs
}

}  // namespace
}  // namespace net::server::test

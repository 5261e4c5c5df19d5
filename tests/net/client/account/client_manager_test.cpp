/*
 * Runs a ClientManager in a bare engine world against a loopback UDP peer and checks how it
 * connects, takes a call from the server, survives a second scene load and closes its client.
 * World ticks drive the manager while the network moves in real time, so waits for it mix frames
 * with short sleeps. The fixture sets the server address before it loads the scene whose builder
 * creates the manager.
 */
#include "net/client/account/client_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "tests/net/client/udp_peer.h"

namespace net::account {
namespace {

using test::UdpPeer;

// A bare world whose scene "Lobby" holds one ClientManager, its client aimed at a loopback
// stand-in server.
class ClientManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClientManager::SetServerAddress({"127.0.0.1", peer_.Port()});
    engine::SceneManager::RegisterScene("Lobby", [](engine::Scene&) { ClientManager::Create(); });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Lobby"));
    Frames(1);
    ASSERT_NE(ClientManager::Instance(), nullptr);
    ClientManager::Instance()->client->SetCloseWaitTime(5);
  }
  // Ends the world, and the manager in it, while peer_ still exists.
  void TearDown() override { world_.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Tick(1.0f / 60.0f);
  }
  // Frames 1 ms apart until `done`, at most 5000.
  bool FramesUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop may stop on its count just after a frame that met the condition, so it is tested
    // once more.
    return done();
  }

  UdpPeer peer_;
  std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>();
};

TEST_F(ClientManagerTest, RequestLogicConnectsAndAnnouncesTheClient) {
  ClientManager& manager = *ClientManager::Instance();
  EXPECT_FALSE(manager.client->OpenClient());  // nothing happens before the panel asks
  manager.RequestLogic();
  ASSERT_TRUE(FramesUntil([&] { return manager.client->Connected(); }));
  ASSERT_TRUE(FramesUntil([&] {
    // The announcement is recognised as an OtherCmd frame with an empty payload; other frames of
    // that command are passed over.
    for (const auto& f : peer_.FramesOf(NetCmd::OtherCmd))
      if (f.payload.empty()) return true;
    return false;
  }));
  EXPECT_EQ(NetClientBase::Instance(), manager.client);
}

TEST_F(ClientManagerTest, SetControlFromTheServerRunsInTheFramesPump) {
  ClientManager& manager = *ClientManager::Instance();
  manager.RequestLogic();
  ASSERT_TRUE(FramesUntil([&] { return manager.client->Connected(); }));
  peer_.SendCall(NetCmd::CallRpc, "SetControl", {Value(true)});
  // This wait ticks no world, so the call arrives but stays queued. That is why control is still
  // false here and turns true only after the single frame below.
  ASSERT_TRUE(test::WaitUntil([&] { return manager.client->QueuedCallCount() > 0; }));
  EXPECT_FALSE(manager.control);
  Frames(1);
  EXPECT_TRUE(manager.control);
}

TEST_F(ClientManagerTest, ALaterSceneKeepsTheFirstManagerAndItsConnection) {
  ClientManager* first = ClientManager::Instance();
  first->RequestLogic();
  ASSERT_TRUE(FramesUntil([&] { return first->client->Connected(); }));
  // Holding the client itself lets the later comparison tell a kept connection from a new client
  // put in its place.
  const auto client = first->client;

  ASSERT_TRUE(engine::SceneManager::LoadScene("Lobby"));  // builds a second manager
  Frames(2);
  EXPECT_EQ(engine::Object::CountObjectsOfType<ClientManager>(), 1u);
  EXPECT_EQ(ClientManager::Instance(), first);
  EXPECT_EQ(first->client, client);
  EXPECT_TRUE(client->Connected());
}

TEST_F(ClientManagerTest, ItsDestructionClosesTheClient) {
  ClientManager* manager = ClientManager::Instance();
  manager->RequestLogic();
  ASSERT_TRUE(FramesUntil([&] { return manager->client->Connected(); }));
  // A weak pointer does not keep the client alive, so its expiry shows that no owner is left once
  // the manager is gone.
  const std::weak_ptr<NetClientBase> client = manager->client;
  engine::Object::Destroy(manager->gameObject());
  Frames(1);
  EXPECT_TRUE(client.expired());
  // The quit message crosses a real socket, so it is waited for and not expected at once.
  EXPECT_TRUE(test::WaitUntil([&] { return peer_.CountOf(NetCmd::QuitGame) == 1; }));
  EXPECT_EQ(ClientManager::Instance(), nullptr);
}

}  // namespace
}  // namespace net::account

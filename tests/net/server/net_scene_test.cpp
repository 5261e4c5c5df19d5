// NetScene and the server's scene operations: membership, switching, leaving, removal, and a
// scene's own operation queue.

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/net/server/test_server.h"

namespace net::server::test {
namespace {

// Builds players without any network traffic, so the scene operations run directly on the test's
// thread.
class NetSceneOps : public ::testing::Test, public ServerFixture {
 protected:
  // A player record made by hand and placed in the default scene, as admission does.
  TestServer::Player Member() {
    auto p = std::make_shared<TestPlayer>();
    // Membership has two sides: the scene's player list and the player's own scene name and
    // pointer. Both must be set, since the tests check that they agree after each move.
    server.Scenes.Get("MainScene")->AddPlayer(p);
    p->SetScene("MainScene", server.Scenes.Get("MainScene"));
    return p;
  }
  std::shared_ptr<TestScene> Main() { return server.Scenes.Get("MainScene"); }
};

TEST_F(NetSceneOps, SwitchToAMissingSceneLeavesThePlayerWhereItWas) {
  const auto p = Member();
  // The missing target is reported as null, and neither side of the membership changes.
  EXPECT_EQ(server.SwitchScene(p, "Nowhere"), nullptr);
  EXPECT_EQ(p->sceneID(), "MainScene");
  EXPECT_TRUE(Main()->Contains(p));
}

TEST_F(NetSceneOps, SwitchCallsTheExitCallbackOnceWithTheSceneLeft) {
  const auto p = Member();
  const auto host = Member();
  // Creating a scene also moves its creator into it, so a separate host does this and p stays in
  // the default scene.
  const auto arena = server.CreateScene(host, "Arena");
  ASSERT_TRUE(arena);
  std::vector<std::shared_ptr<TestScene>> left;
  EXPECT_EQ(server.SwitchScene(p, "Arena", [&](const std::shared_ptr<TestScene>& s) { left.push_back(s); }), arena);
  // Exactly one entry shows that the callback ran once, and that it was given the scene being left
  // and not the one entered.
  EXPECT_EQ(left, (std::vector<std::shared_ptr<TestScene>>{Main()}));
  EXPECT_TRUE(arena->Contains(p));
  EXPECT_FALSE(Main()->Contains(p));
  EXPECT_EQ(p->sceneID(), "Arena");
  EXPECT_EQ(p->Scene(), arena);
  // A name in use is not created again.
  EXPECT_EQ(server.CreateScene(p, "Arena"), nullptr);
}

TEST_F(NetSceneOps, RemoveSceneMovesMembersToTheDefaultSceneOrToNone) {
  // The second pass creates Room again, which also shows that a removed name is free for use.
  for (const bool toMain : {true, false}) {
    SCOPED_TRACE(toMain);
    const auto a = Member(), b = Member(), c = Member();
    const auto room = server.CreateScene(a, "Room");
    ASSERT_TRUE(room);
    server.SwitchScene(b, "Room");
    server.SwitchScene(c, "Room");
    // The creator a counts as a member, so two switches make three.
    ASSERT_EQ(room->SceneNumber(), 3);
    EXPECT_TRUE(server.RemoveScene("Room", toMain));
    EXPECT_FALSE(server.IsHasScene("Room"));
    for (const auto& p : {a, b, c}) {
      EXPECT_EQ(p->sceneID(), toMain ? "MainScene" : "");
      EXPECT_EQ(p->Scene(), toMain ? std::shared_ptr<void>(Main()) : nullptr);
      EXPECT_EQ(Main()->Contains(p), toMain);
    }
  }
  EXPECT_FALSE(server.RemoveScene("Room"));
}

TEST_F(NetSceneOps, DefaultSceneCannotBeRemoved) {
  // Caught by hand, not with a throw macro, so that the message can be compared too. If nothing is
  // thrown, ADD_FAILURE reports it.
  try {
    server.RemoveScene("MainScene");
    ADD_FAILURE() << "the default scene was removed";
  } catch (const ServerError& e) {
    EXPECT_STREQ(e.what(), "不允许删除主场景, 当你删除主场景后, 新的客户端将无法进入服务器了!");
  }
  EXPECT_TRUE(server.IsHasScene("MainScene"));
}

TEST_F(NetSceneOps, ExitSceneWithoutTheMainSceneLeavesThePlayerInNone) {
  const auto p = Member();
  // The flag chooses where the player goes: false leaves it in no scene, with an empty name and a
  // null pointer, and true puts it back in the default scene.
  EXPECT_TRUE(server.ExitScene(p, false));
  EXPECT_EQ(p->sceneID(), "");
  EXPECT_EQ(p->Scene(), nullptr);
  EXPECT_FALSE(server.ExitScene(p, false));  // in no scene now
  const auto q = Member();
  // Moves q out of the default scene, so that the exit below has a scene to leave.
  server.CreateScene(q, "Side");
  EXPECT_TRUE(server.ExitScene(q, true));
  EXPECT_EQ(q->sceneID(), "MainScene");
  EXPECT_TRUE(Main()->Contains(q));
}

TEST(NetScene, IsFullAtItsCapacity) {
  // The capacity is 2, so one player leaves room and the second fills the scene.
  TestScene scene(2);
  scene.AddPlayer(std::make_shared<TestPlayer>());
  EXPECT_FALSE(scene.IsFull());
  scene.AddPlayer(std::make_shared<TestPlayer>());
  EXPECT_TRUE(scene.IsFull());
}

// Records what a scene's Update multicasts.
class RecordingSender : public IServerSendHandle<TestPlayer> {
 public:
  // The interface requires all these overloads. They stay empty, because only the Multicast that
  // takes a command and a raw buffer is recorded.
  void Send(const PlayerPtr&, std::span<const std::uint8_t>) override {}
  void Send(const PlayerPtr&, const std::string&, const RpcPars&) override {}
  void Send(const PlayerPtr&, std::uint8_t, std::span<const std::uint8_t>) override {}
  void Send(const PlayerPtr&, std::uint8_t, const std::string&, const RpcPars&) override {}
  void Multicast(const PlayerList&, const std::string&, const RpcPars&) override {}
  void Multicast(const PlayerList&, std::span<const std::uint8_t>) override {}
  void Multicast(const PlayerList&, std::uint8_t, const std::string&, const RpcPars&) override {}
  void Multicast(const PlayerList& clients, std::uint8_t cmd, std::span<const std::uint8_t> buffer) override {
    audience = clients.size();
    EXPECT_EQ(cmd, NetCmd::OperationSync);
    // The payload is parsed at once into an owned list, so the test can look at it after Update
    // returns. The dereference needs a payload that parses.
    batches.push_back(*ParseOperationSyncPayload(buffer));
  }
  void SendRT(const PlayerPtr&, const std::string&, const RpcPars&) override {}
  void SendRT(const PlayerPtr&, const std::string&, SendRTProgress, const RpcPars&) override {}
  void SendRT(const PlayerPtr&, std::uint8_t, const std::string&, const RpcPars&) override {}
  void SendRT(const PlayerPtr&, std::uint8_t, const std::string&, SendRTProgress, const RpcPars&) override {}
  void SendRT(const PlayerPtr&, std::uint8_t, SendRTProgress, Bytes) override {}
  void SendERT(const PlayerPtr&, std::uint8_t, SendRTProgress, const Bytes&, const std::string&,
               const RpcPars&) override {}
  void SendERTP(const PlayerPtr&, std::uint8_t, SendRTProgress, const Bytes&, const std::string&, const std::string&,
                const Value&, const RpcPars&) override {}

  std::vector<OperationList> batches;
  std::size_t audience = 0;
};

class CountingPlayer : public TestPlayer {
 public:
  // Counts how often the scene's Update reaches its members, which the test expects to be once per
  // call.
  void OnUpdate() override { ++updates; }
  int updates = 0;
};

TEST(NetScene, UpdateSendsQueuedOperationsInOrderWithTheEarlyBatchNumbered) {
  auto member = std::make_shared<CountingPlayer>();
  TestScene scene(member, 10);
  // One operation more than a batch of 1000 holds, so a single Update has to send two batches.
  for (std::int32_t i = 0; i < 1001; ++i) scene.AddOperation(Operation(1, "op", i));
  RecordingSender sender;
  scene.Update(sender);
  EXPECT_EQ(scene.index.load(), 1);
  EXPECT_EQ(member->updates, 1);
  EXPECT_EQ(sender.audience, 1u);
  ASSERT_EQ(sender.batches.size(), 2u);
  EXPECT_EQ(sender.batches[0].frame, 1);  // cut early as index + 1
  EXPECT_EQ(sender.batches[0].operations.size(), 1000u);
  // The early batch is numbered 0 + 1 before the scene's index advances, and the last one uses the
  // index after it has become 1. Both therefore carry frame 1.
  EXPECT_EQ(sender.batches[1].frame, 1);
  ASSERT_EQ(sender.batches[1].operations.size(), 1u);
  // The indexes run from 0 to 1000, so the single operation left for the second batch is the last
  // one queued.
  EXPECT_EQ(sender.batches[1].operations[0].index, 1000);
  EXPECT_EQ(scene.operationCount(), 0);
  scene.Update(sender);
  EXPECT_EQ(sender.batches.size(), 2u);  // nothing queued, nothing sent
}

}  // namespace
}  // namespace net::server::test

#pragma once
// The player, scene and server types the server tests run: an echo procedure, a SafeCall
// procedure that sees its caller, a plain procedure that counts, and hooks that record what
// the server told them. Tests wait with the bounded WaitUntil.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/server/net_server.h"
#include "net/server/tcp_server_base.h"
#include "tests/net/share/bounded_wait.h"

namespace net::server::test {

using net::test::WaitUntil;

// The last value a callback on another thread handed over, waited for with a bound.
template <class T>
class Latest {
 public:
  void Set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // The value once there is one; nullopt when none came within `limit`.
  std::optional<T> Wait(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    WaitUntil(
        [this] {
          std::lock_guard lock(mutex_);
          return value_.has_value();
        },
        limit);
    std::lock_guard lock(mutex_);
    return value_;
  }

 private:
  std::mutex mutex_;
  std::optional<T> value_;
};

class TestPlayer : public NetPlayer {
 public:
  static void NetRpcs(RpcTable<TestPlayer>& t) { NET_RPC(t, TestPlayer, Private); }
  void Private(std::string text) {
    std::lock_guard lock(mutex);
    privateCalls.push_back(std::move(text));
  }
  void OnRemoveClient() override { ++removedHook; }

  std::mutex mutex;
  std::vector<std::string> privateCalls;
  std::atomic<int> removedHook{0};
};

class TestScene : public NetScene<TestPlayer> {
 public:
  using NetScene::NetScene;
};

// The test procedures and hooks on any server base (UDP or TCP).
template <class Base>
class TestServerOf : public Base {
 public:
  using Player = std::shared_ptr<TestPlayer>;
  ~TestServerOf() override { this->Close(); }

  static void NetRpcs(RpcTable<TestServerOf>& t) {
    NET_RPC_CMD(t, TestServerOf, Echo, NetCmd::SafeCall);
    NET_RPC(t, TestServerOf, Count);
    NET_RPC(t, TestServerOf, Store);
  }
  // Answers the caller with "EchoBack" and the same text.
  void Echo(Player caller, std::string text) {
    if (caller) this->Send(caller, "EchoBack", {Value(text)});
  }
  void Count(std::int32_t n) {
    countTotal += n;
    ++countCalls;
  }
  void Store(std::string name, Bytes block) {
    std::lock_guard lock(mutex);
    stored.emplace_back(std::move(name), std::move(block));
  }

  void AddOwnRpcs() override { this->AddRpcHandle(this->Self(this), true); }
  void OnInvokeRpc(const Player& client) override { lastInvoker = client.get(); }

  void StartOnFreePort() { this->Start(0); }
  [[nodiscard]] std::uint16_t port() const { return static_cast<std::uint16_t>(this->Port.load()); }

  // The admitted player at 127.0.0.1:localPort, or nullptr.
  [[nodiscard]] Player PlayerAt(std::uint16_t localPort) const {
    return this->Clients.Get(EndPoint{"127.0.0.1", localPort});
  }

  std::atomic<std::int32_t> countTotal{0};
  std::atomic<std::int32_t> countCalls{0};
  std::atomic<const TestPlayer*> lastInvoker{nullptr};
  std::mutex mutex;
  std::vector<std::pair<std::string, Bytes>> stored;

  using Base::ReceiveBufferHandle;
  using Base::SendRTPass;
  using Base::SyncOperationsPass;
};

using TestServer = TestServerOf<UdpServer<TestPlayer, TestScene>>;
using TcpTestServer = TestServerOf<TcpServer<TestPlayer, TestScene>>;

}  // namespace net::server::test

namespace net::server::test {

// A running TestServer and helpers to admit raw peers to it.
class ServerFixture {
 public:
  ServerFixture() { server.StartOnFreePort(); }

  // Admits `peer` with a first private call that runs nothing and takes its Identify
  // transfer; the player record.
  template <class Peer>
  TestServer::Player Admit(Peer& peer) {
    peer.SendCall("Hello", {}, NetCmd::EntityRpc);
    if (!peer.ReceiveIdentify()) return nullptr;
    return server.PlayerAt(peer.LocalPort());
  }

  TestServer server;
};

}  // namespace net::server::test

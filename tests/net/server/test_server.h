#pragma once
// The player, scene and server types the server tests run: an echo procedure, a SafeCall
// procedure that sees its caller, a plain procedure that counts, and hooks that record what
// the server told them. Plus `Eventually`, the bounded wait every test uses.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/server/net_server.h"

namespace net::server::test {

// Polls `condition` every millisecond for at most `limit`; true once it holds.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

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

class TestServer : public UdpServer<TestPlayer, TestScene> {
public:
  using Player = std::shared_ptr<TestPlayer>;

  static void NetRpcs(RpcTable<TestServer>& t) {
    NET_RPC_CMD(t, TestServer, Echo, NetCmd::SafeCall);
    NET_RPC(t, TestServer, Count);
  }
  // Answers the caller with "EchoBack" and the same text.
  void Echo(Player caller, std::string text) {
    if (caller) Send(caller, "EchoBack", {Value(text)});
  }
  void Count(std::int32_t n) {
    countTotal += n;
    ++countCalls;
  }

  void AddOwnRpcs() override { AddRpcHandle(Self(this), true); }
  void OnInvokeRpc(const Player& client) override { lastInvoker = client.get(); }

  // Starts on a free port with short timers unless a test sets others first.
  void StartOnFreePort() { Start(0); }
  [[nodiscard]] std::uint16_t port() const { return static_cast<std::uint16_t>(Port.load()); }

  // The admitted player at 127.0.0.1:localPort, or nullptr.
  [[nodiscard]] Player PlayerAt(std::uint16_t localPort) const {
    return Clients.Get(EndPoint{"127.0.0.1", localPort});
  }

  std::atomic<std::int32_t> countTotal{0};
  std::atomic<std::int32_t> countCalls{0};
  std::atomic<const TestPlayer*> lastInvoker{nullptr};

  using NetServerBase::ReceiveBufferHandle;
  using NetServerBase::SendRTPass;
  using NetServerBase::SyncOperationsPass;
};

}  // namespace net::server::test

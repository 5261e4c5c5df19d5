#pragma once
// MainServer: a UDP server that admits nobody itself. It starts sub-servers of type Server on
// free ports from StartPort and answers every frame of an unknown endpoint with SwitchPort and
// the port of the first sub-server that has room, starting a new sub-server when all are full.
// Sub-servers run until the main server object is destroyed. Threads as NetServerBase; the
// sub-server list is extended on the main server's receive thread.

#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "net/server/net_port.h"
#include "net/server/net_server.h"

namespace net::server {

template <class Player, class Scene, class Server>
class MainServer : public UdpServer<Player, Scene> {
  static_assert(std::is_base_of_v<NetServerBase<Player, Scene>, Server> && std::is_default_constructible_v<Server>,
                "sub-servers are default-constructible servers of the same player and scene types");

 public:
  using typename NetServerBase<Player, Scene>::PlayerPtr;

  ~MainServer() override { this->Close(); }

  std::atomic<std::int32_t> StartPort{667};       // sub-server ports are tried from here
  std::atomic<std::int32_t> SubServerLimit{500};  // OnlineLimit of each sub-server
  Event<Server*> OnCreateServer;                  // raised with each new sub-server

  // The sub-servers in creation order.
  [[nodiscard]] std::vector<Server*> ServerArea() const {
    std::lock_guard lock(areaLock_);
    std::vector<Server*> area;
    for (const auto& s : serverArea_) area.push_back(s.get());
    return area;
  }

  void OnStartupCompleted() override { CreateServer(); }

  // Answers with the port of a sub-server with room; the endpoint is never queued (2).
  std::int32_t ResolveUnBuffer(const PlayerPtr& unPlayer, const EndPoint&, std::span<const std::uint8_t>,
                               std::int32_t) override {
    Server* target = nullptr;
    for (Server* s : ServerArea())
      if (s->OnlinePlayers() < s->OnlineLimit.load()) {
        target = s;
        break;
      }
    if (!target) target = CreateServer();
    if (target) this->Send(unPlayer, NetCmd::SwitchPort, BuildSwitchPortPayload(target->Port.load()));
    return 2;
  }

 private:
  // Starts a sub-server on the first free port; nullptr (and the log line) when there is none.
  Server* CreateServer() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::int32_t port = NetPort::GetFirstAvailablePort(StartPort.load(), 65535);
      if (port == -1) break;
      auto server = std::make_unique<Server>();
      server->OnlineLimit = SubServerLimit.load();
      try {
        server->Start(port);
      } catch (const ServerError& e) {
        NDebug::LogError(e.what());  // taken meanwhile by someone else: try the next free one
        continue;
      }
      Server* created = server.get();
      {
        std::lock_guard lock(areaLock_);
        serverArea_.push_back(std::move(server));
      }
      OnCreateServer.Invoke(created);
      return created;
    }
    NDebug::Log(texts::kNoFreePort);
    return nullptr;
  }

  mutable std::mutex areaLock_;
  std::vector<std::unique_ptr<Server>> serverArea_;
};

}  // namespace net::server

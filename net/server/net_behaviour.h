#pragma once
// NetBehaviour: how application objects register their marked remote procedures with a server
// (the running Instance by default). Static; any thread.

#include <memory>
#include <vector>

#include "net/server/net_server_base.h"

namespace net::server {

template <class Player, class Scene>
struct NetBehaviour {
  using Server = NetServerBase<Player, Scene>;

  // One handler per marked function of `target`'s type.
  template <class T>
  static std::vector<NetDelegate> GetRpcs(const std::shared_ptr<T>& target) {
    std::vector<NetDelegate> handlers;
    if (!target) return handlers;
    for (const auto& m : RpcMethodsOf<std::remove_const_t<T>>()) handlers.emplace_back(target, m, m->cmd);
    return handlers;
  }
  // Registers `target` with the running server without append; 0 when no server runs.
  template <class T>
  static std::size_t AddRpcs(const std::shared_ptr<T>& target) {
    Server* server = Server::Instance();
    return server ? AddRpcs(*server, target, false) : 0;
  }
  template <class T>
  static std::size_t AddRpcs(Server& server, const std::shared_ptr<T>& target, bool append) {
    return server.AddRpcHandle(target, append);
  }
  template <class T>
  static void RemoveRpc(Server& server, const std::shared_ptr<T>& target) {
    server.RemoveRpc(target);
  }
};

}  // namespace net::server

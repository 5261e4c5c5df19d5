#pragma once
// The server half of the network framework: the concrete UDP servers. NetServer and UdpServer
// add nothing to NetServerBase; an application derives its server from UdpServer (or
// TcpServer) with its own Player and Scene types. Workers call the hooks until Close returns,
// so a derived server whose hooks use its own members calls Close in its own destructor.

#include "net/server/net_server_base.h"

namespace net::server {

template <class Player, class Scene>
class NetServer : public NetServerBase<Player, Scene> {
 public:
  ~NetServer() override { this->Close(); }
};

template <class Player, class Scene>
class UdpServer : public NetServer<Player, Scene> {
 public:
  ~UdpServer() override { this->Close(); }
};

}  // namespace net::server

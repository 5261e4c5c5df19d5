#pragma once
// The server half of the network framework: the concrete UDP servers. NetServer and UdpServer
// add nothing to NetServerBase; an application derives its server from UdpServer (or
// TcpServer) with its own Player and Scene types.

#include "net/server/net_server_base.h"

namespace net::server {

template <class Player, class Scene>
class NetServer : public NetServerBase<Player, Scene> {};

template <class Player, class Scene>
class UdpServer : public NetServer<Player, Scene> {};

}  // namespace net::server

#pragma once
// Forward declarations of the network client's classes, for headers that only pass them on.

namespace net {

class INetClient;
class ISendHandle;
class IDebugHandle;
class INetworkHandle;
class NetClientBase;
class UdpClient;
class NetClient;
class TcpClient;
class NetEvent;
class NetBehaviourBase;
template <class T>
class NetBehaviour;
class NetworkCondition;

}  // namespace net

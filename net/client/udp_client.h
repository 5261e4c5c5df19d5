#pragma once
// UdpClient: the network client over UDP, the transport the game uses. No behaviour of its own.

#include "net/client/net_client_base.h"

namespace net {

class UdpClient final : public NetClientBase {
 public:
  UdpClient() = default;
  explicit UdpClient(bool useMainThread) : NetClientBase(useMainThread) {}
  // Stops the workers before the object's type unwinds under them.
  ~UdpClient() override { Shutdown(); }
};

}  // namespace net

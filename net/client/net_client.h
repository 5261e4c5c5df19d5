#pragma once
// The network client folder: connection, send and receive, reliable transfer, transports and
// the components built on them. NetClient is the UDP client under its second name; include
// this header for the whole client.

#include "net/client/net_client_base.h"
#include "net/client/udp_client.h"

namespace net {

class NetClient final : public NetClientBase {
 public:
  NetClient() = default;
  explicit NetClient(bool useMainThread) : NetClientBase(useMainThread) {}
  // Stops the workers before the object's type unwinds under them.
  ~NetClient() override { Shutdown(); }
};

}  // namespace net

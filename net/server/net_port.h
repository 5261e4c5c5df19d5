#pragma once
// NetPort: which local ports this machine is using, and the first free one of a range. Reads the
// kernel's socket tables (/proc/net/tcp, tcp6, udp, udp6); static, safe from any thread.

#include <cstdint>
#include <vector>

namespace net::server {

class NetPort {
 public:
  // The local ports of every TCP listener, every established TCP connection and every UDP
  // socket, sorted, each once. A table that cannot be read contributes nothing.
  [[nodiscard]] static std::vector<std::int32_t> PortIsUsed();
  // False when `port` is in PortIsUsed().
  [[nodiscard]] static bool PortIsAvailable(std::int32_t port);
  // The first available port of [startPort, MaxPort) (MaxPort itself is never tried); -1 when
  // there is none.
  [[nodiscard]] static std::int32_t GetFirstAvailablePort(std::int32_t startPort, std::int32_t MaxPort);
};

}  // namespace net::server

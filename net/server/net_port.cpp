#include "net/server/net_port.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace net::server {
namespace {

// Socket states of the kernel's tables that count as "in use" for TCP.
constexpr int kTcpEstablished = 0x01;
constexpr int kTcpListen = 0x0A;

// Appends the local ports of one /proc/net table. Each row reads
// "sl local_address:port rem_address:port st ..." with the port and state in hex.
void ReadTable(const char* path, bool tcp, std::vector<std::int32_t>& ports) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // column titles
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string slot, local, remote, state;
    if (!(row >> slot >> local >> remote >> state)) continue;
    const auto colon = local.rfind(':');
    if (colon == std::string::npos) continue;
    try {
      const int st = std::stoi(state, nullptr, 16);
      if (tcp && st != kTcpEstablished && st != kTcpListen) continue;
      ports.push_back(static_cast<std::int32_t>(std::stoul(local.substr(colon + 1), nullptr, 16)));
    } catch (const std::exception&) {
      // a row the kernel did not write as expected: skip it
    }
  }
}

}  // namespace

std::vector<std::int32_t> NetPort::PortIsUsed() {
  std::vector<std::int32_t> ports;
  ReadTable("/proc/net/tcp", true, ports);
  ReadTable("/proc/net/tcp6", true, ports);
  ReadTable("/proc/net/udp", false, ports);
  ReadTable("/proc/net/udp6", false, ports);
  std::sort(ports.begin(), ports.end());
  ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
  return ports;
}

bool NetPort::PortIsAvailable(std::int32_t port) {
  const auto used = PortIsUsed();
  return !std::binary_search(used.begin(), used.end(), port);
}

std::int32_t NetPort::GetFirstAvailablePort(std::int32_t startPort, std::int32_t MaxPort) {
  const auto used = PortIsUsed();
  for (std::int32_t port = startPort; port < MaxPort; ++port)
    if (!std::binary_search(used.begin(), used.end(), port)) return port;
  return -1;
}

}  // namespace net::server

#pragma once
// Remote endpoints as keys of the server's maps, and their text form "address:port".

#include <cstddef>
#include <functional>
#include <string>

#include "net/share/buffers.h"

namespace net::server {

struct EndPointHash {
  std::size_t operator()(const EndPoint& ep) const noexcept {
    return std::hash<std::string>()(ep.address) ^ (std::size_t{ep.port} * 0x9E3779B97F4A7C15ull);
  }
};

[[nodiscard]] inline std::string EndPointText(const EndPoint& ep) { return ep.address + ":" + std::to_string(ep.port); }

}  // namespace net::server

#pragma once
// PlayerConnection: what a player record knows of its stream connection (TCP players only).
// Implemented by the TCP server's connection; any thread.

#include <cstdint>
#include <span>

#include "net/share/buffers.h"

namespace net::server {

class PlayerConnection {
 public:
  virtual ~PlayerConnection() = default;
  // Writes all bytes; false when the connection is closed or the write failed.
  virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
  // Closes the connection; later writes fail. Safe to call twice.
  virtual void Close() = 0;
  [[nodiscard]] virtual bool IsOpen() const = 0;
  [[nodiscard]] virtual EndPoint RemoteEndPoint() const = 0;
};

}  // namespace net::server

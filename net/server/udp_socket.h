#pragma once
// UdpSocket: the server's IPv4 UDP socket. Run is the receive loop, run by the server's
// "UdpUpdate" worker: one receive outstanding at a time into one reused 65507-byte buffer;
// each datagram is handed to the callback as a span of that buffer (the callback copies it).
// SendTo may be called from any thread; Stop ends Run from any thread; Close, once Run has
// returned, closes the socket.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "net/share/buffers.h"

namespace net::server {

class UdpSocket {
 public:
  // A completed receive: the bytes (empty for a failed or empty receive), the sender and the
  // error text of a failed receive ("" on success).
  using Received =
      std::function<void(std::span<const std::uint8_t> bytes, const EndPoint& from, const std::string& error)>;

  UdpSocket();
  ~UdpSocket();
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;

  // Binds 0.0.0.0:port. Throws std::runtime_error with the system's text when that fails.
  void Bind(std::int32_t port);
  // Posts the first receive; `received` runs on the thread that calls Run.
  void StartReceive(Received received);
  // Runs the receive loop until Stop.
  void Run();
  void Stop();
  // Sends one datagram; false when the socket is closed or the send failed.
  bool SendTo(const EndPoint& to, std::span<const std::uint8_t> bytes);
  // The bound port (useful after Bind(0)); 0 when closed.
  [[nodiscard]] std::int32_t LocalPort() const;
  // Stops the loop and closes the socket; later sends fail. Call after Run has returned.
  // Safe to call twice.
  void Close();

  static constexpr std::size_t kReceiveBufferSize = 65507;
  // What Bind asks the system to hold for the socket between receives (4 MiB).
  static constexpr int kSystemReceiveBuffer = 4 * 1024 * 1024;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net::server

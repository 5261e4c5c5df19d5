#pragma once
// ClientSocket: the one open socket of a client (`Client`), over UDP or TCP. A thin adapter over
// Asio so that the client's headers stay free of it. Send, Receive and Close may be called from
// any thread; receive completions run on the client's event-loop thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

namespace net {

class ClientSocket {
 public:
  using ReceiveDone = std::function<void(std::error_code error, std::size_t bytes)>;

  virtual ~ClientSocket() = default;

  // Sends all of `bytes` to the peer. Returns the socket error, empty on success (a closed
  // socket gives asio's bad-descriptor error).
  virtual std::error_code Send(std::span<const std::uint8_t> bytes) = 0;
  // Starts one receive into `buffer` (up to its size). Returns false and starts nothing when a
  // receive is outstanding already or the socket is closed.
  virtual bool Receive(std::shared_ptr<std::vector<std::uint8_t>> buffer, ReceiveDone done) = 0;
  // Closes the socket; an outstanding receive completes with an error. Idempotent.
  virtual void Close() = 0;
  // Wakes a send blocked on a full stream (TCP) so that it fails; the socket is then useless
  // but still open. Does nothing for UDP. Safe while another thread sends.
  virtual void Interrupt() {}
  [[nodiscard]] virtual bool IsOpen() const = 0;
};

}  // namespace net

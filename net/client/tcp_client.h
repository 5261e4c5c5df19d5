#pragma once
// TcpClient: the network client over a TCP byte stream. Frames go out without the UDP size
// limit and arrive back to back, possibly split across reads (StreamResolver holds the
// incomplete one). Close sends no QuitGame frame and writes no log line. Threads as
// NetClientBase.

#include <atomic>
#include <mutex>

#include "net/client/net_client_base.h"
#include "net/share/stream_resolver.h"

namespace net {

class TcpClient final : public NetClientBase {
 public:
  TcpClient() = default;
  explicit TcpClient(bool useMainThread) : NetClientBase(useMainThread) {}
  ~TcpClient() override { Shutdown(); }

  // A stream connect to host:port; `result` gets the outcome. A connect still running after
  // ConnectTimeout completes later (the system's own connect time-out applies). A host that
  // does not resolve reports false at once.
  ConnectTask ConnectResult(const std::string& host, std::int32_t port, ConnectCallback result) override;
  // Stops the loops, the workers and the socket; sends nothing. Idempotent.
  void Close() override;
  // Delivers every whole frame of the read in stream order and holds an incomplete one.
  void ResolveBuffer(std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count) override;

  // The largest payload accepted [5 MiB] and the most reads in a row that may end inside one
  // frame [50].
  [[nodiscard]] std::int32_t StackBufferSize() const;
  void SetStackBufferSize(std::int32_t size);
  [[nodiscard]] std::int32_t StackNumberMax() const;
  void SetStackNumberMax(std::int32_t max);
  [[nodiscard]] std::int32_t stack() const;

 protected:
  // One frame per pass, of any size.
  void SendHandle(std::vector<std::uint8_t>& stream) override;

 private:
  // Held while a read is resolved; recursive because a handler may ask for the figures.
  mutable std::recursive_mutex resolverMutex_;
  StreamResolver resolver_;
  std::atomic<bool> resetResolver_{false};  // a new socket or Close: forget the held bytes
};

}  // namespace net

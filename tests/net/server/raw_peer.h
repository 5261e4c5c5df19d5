#pragma once
// RawPeer: a UDP socket on 127.0.0.1 that plays the client's side of the protocol byte by
// byte, for the tests that need frames the real client never sends (wrong check values,
// silent peers, hand-made chunks). Every wait is bounded.

#include <sys/socket.h>
#include <sys/time.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <asio.hpp>

#include "net/share/call_payload.h"
#include "net/share/frame.h"
#include "net/share/netconvert.h"
#include "net/share/utf16.h"

namespace net::server::test {

class RawPeer {
 public:
  explicit RawPeer(std::uint16_t serverPort) : server_(asio::ip::make_address("127.0.0.1"), serverPort) {
    socket_.open(asio::ip::udp::v4());
    socket_.bind(asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    SetTimeout(std::chrono::milliseconds(50));
  }

  [[nodiscard]] std::uint16_t LocalPort() const { return socket_.local_endpoint().port(); }

  void SendRaw(const Bytes& datagram) { socket_.send_to(asio::buffer(datagram), server_); }
  void SendFrame(std::uint8_t cmd, const Bytes& payload = {}) { SendRaw(BuildClientFrame(cmd, payload)); }
  void SendCall(const std::string& func, const std::vector<Value>& pars, std::uint8_t cmd = NetCmd::CallRpc) {
    SendFrame(cmd, NetConvert::Serialize(func, pars));
  }

  // The next datagram within about 50 ms; nullopt when none came.
  std::optional<Bytes> Receive() {
    // Straight to the system: the receive timeout is what bounds the wait.
    Bytes buffer(65536);
    const ssize_t n = ::recv(socket_.native_handle(), buffer.data(), buffer.size(), 0);
    if (n < 0) return std::nullopt;
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
  }

  // Receives until `match` accepts a datagram (returned) or `limit` passes (nullopt). Chunks
  // of reliable transfers are acknowledged on the way when `ackChunks` is set.
  std::optional<Bytes> WaitFor(const std::function<bool(const Bytes&)>& match,
                               std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<Bytes> d = Receive();
      if (!d) continue;
      if (ackChunks) Acknowledge(*d);
      if (match(*d)) return d;
    }
    return std::nullopt;
  }
  std::optional<Bytes> WaitForCommand(std::uint8_t cmd,
                                      std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    return WaitFor([cmd](const Bytes& d) { return !d.empty() && d[0] == cmd; }, limit);
  }
  // The next call frame (command 1) named `func`, decoded.
  std::optional<FuncData> WaitForCall(const std::string& func,
                                      std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    std::optional<FuncData> found;
    WaitFor(
        [&](const Bytes& d) {
          if (d.size() < 7 || d[0] != NetCmd::CallRpc) return false;
          FuncData call;
          if (!NetConvert::TryDeserialize(std::span<const std::uint8_t>(d).subspan(7), call)) return false;
          if (call.name.value_or("") != func) return false;
          found = std::move(call);
          return true;
        },
        limit);
    return found;
  }

  // Reassembles one reliable transfer of command `cmd`, acknowledging each chunk; the data, or
  // nullopt when it did not complete in time. `chunks` receives the chunk indices seen.
  std::optional<Bytes> ReceiveTransfer(std::uint8_t cmd, std::vector<std::int32_t>* chunks = nullptr,
                                       std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    Bytes data;
    std::int32_t expected = 0;
    bool done = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done && std::chrono::steady_clock::now() < deadline) {
      std::optional<Bytes> d = Receive();
      if (!d || d->size() < 7 || (*d)[0] != cmd) continue;
      const auto chunk = ParseRTChunkPayload(std::span<const std::uint8_t>(*d).subspan(7));
      if (!chunk) continue;
      if (chunk->header.rtIndex == expected) {
        if (chunks) chunks->push_back(expected);
        data.insert(data.end(), chunk->chunk.begin(), chunk->chunk.end());
        done = data.size() >= static_cast<std::size_t>(chunk->header.rtLength);
        if (!done) ++expected;
      }
      SendFrame(NetCmd::ReliableCallback, BuildAckPayload(RTAck{expected, done, cmd}));
    }
    if (!done) return std::nullopt;
    return data;
  }

  // The identifier of the Identify transfer, or nullopt.
  std::optional<std::string> ReceiveIdentify() {
    const std::optional<Bytes> text = ReceiveTransfer(NetCmd::Identify);
    if (!text) return std::nullopt;
    std::string id;
    if (Utf16LeToUtf8(*text, id) != Utf16Error::None) return std::nullopt;
    return id;
  }

  // Acknowledges a reliable chunk as complete (single-chunk transfers) so the server stops
  // resending it.
  void Acknowledge(const Bytes& d) {
    if (d.size() < 7 + 13) return;
    if (d[0] != NetCmd::ReliableTransport && d[0] != NetCmd::EntityReliableTransport && d[0] != NetCmd::Identify)
      return;
    const auto chunk = ParseRTChunkPayload(std::span<const std::uint8_t>(d).subspan(7));
    if (!chunk) return;
    SendFrame(NetCmd::ReliableCallback, BuildAckPayload(RTAck{chunk->header.rtIndex, true, d[0]}));
  }

  bool ackChunks = false;

 private:
  void SetTimeout(std::chrono::milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }

  asio::io_context io_;
  asio::ip::udp::socket socket_{io_};
  asio::ip::udp::endpoint server_;
};

}  // namespace net::server::test

/*
 * Runs a UDP responder on a background thread that owns the receive loop: a datagram is resolved
 * to a frame, handled by its command, and answered from the same socket to the address it came
 * from. Chunk reassembly lives in locals of that loop, one transfer for the whole peer. The
 * caller's thread shares only the two atomics and the port with it. Shutdown needs a stop request
 * followed by a datagram, because the loop blocks in receive.
 */
#pragma once
// EchoPeer: the smallest loopback server the client benchmarks need. It answers probes and
// heartbeats, sends every call frame (command 1) straight back, counts the calls, and
// acknowledges reliable-transfer chunks the way the server does.

#include <asio.hpp>

#include <atomic>
#include <thread>

#include "net/share/call_payload.h"
#include "net/share/frame.h"

namespace net::bench {

class EchoPeer {
 public:
  // Port 0 lets the system choose a free port, which Port() then reads back from the socket.
  EchoPeer() : socket_(io_, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    socket_.set_option(asio::socket_base::receive_buffer_size(8 << 20));
    // Started last, once the socket is bound and its buffer size set.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  }
  ~EchoPeer() {
    // The stop flag must be set before the byte is sent: that datagram ends the blocking receive,
    // and the loop then sees the flag. The jthread joins when it is destroyed, before the socket
    // it uses.
    thread_.request_stop();
    asio::ip::udp::socket waker(io_, asio::ip::udp::v4());
    const std::uint8_t byte = 0;
    asio::error_code ignored;
    waker.send_to(asio::buffer(&byte, 1), socket_.local_endpoint(), 0, ignored);
  }

  [[nodiscard]] std::int32_t Port() const { return socket_.local_endpoint().port(); }
  // Echo received calls back (true) or only count them.
  std::atomic<bool> echo{true};
  std::atomic<std::int64_t> calls{0};

 private:
  void Run(std::stop_token stop) {
    Bytes buffer(65536);
    std::int32_t expected = 0;
    Bytes reassembled;
    while (!stop.stop_requested()) {
      asio::ip::udp::endpoint from;
      asio::error_code ec;
      const std::size_t n = socket_.receive_from(asio::buffer(buffer), from, 0, ec);
      if (ec) continue;
      const FrameResult r = ResolveUdpFrame(std::span(buffer).first(n));
      if (!r.ok()) continue;
      const auto payload = r.frame.Payload(buffer);
      if (r.frame.cmd == NetCmd::SendHeartbeat) {
        Reply(from, NetCmd::RevdHeartbeat, {});
      } else if (r.frame.cmd == NetCmd::CallRpc) {
        calls.fetch_add(1);
        if (echo.load()) Reply(from, NetCmd::CallRpc, payload);
      } else if (r.frame.cmd == RTCmd::PublicRT) {
        const auto chunk = ParseRTChunkPayload(payload);
        if (!chunk) continue;
        // Index 0 starts a new transfer and drops whatever was collected before.
        if (chunk->header.rtIndex == 0) {
          expected = 0;
          reassembled.clear();
        }
        bool complete = false;
        // Only the next chunk in order is appended. If 3 is expected and 5 or a repeated 2
        // arrives, nothing is stored and the reply still names 3.
        if (chunk->header.rtIndex == expected) {
          reassembled.insert(reassembled.end(), chunk->chunk.begin(), chunk->chunk.end());
          complete = reassembled.size() >= static_cast<std::size_t>(chunk->header.rtLength);
          if (!complete) ++expected;
        }
        Reply(from, NetCmd::ReliableCallback, BuildAckPayload(RTAck{expected, complete, RTCmd::PublicRT}));
      }
    }
  }
  void Reply(const asio::ip::udp::endpoint& to, std::uint8_t cmd, std::span<const std::uint8_t> payload) {
    asio::error_code ignored;
    socket_.send_to(asio::buffer(BuildServerFrame(cmd, payload)), to, 0, ignored);
  }

  asio::io_context io_;
  asio::ip::udp::socket socket_;
  std::jthread thread_;
};

}  // namespace net::bench

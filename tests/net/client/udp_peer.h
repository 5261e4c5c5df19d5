#pragma once
// UdpPeer: a loopback stand-in for the server's side of the protocol, built on a plain Asio
// socket bound to 127.0.0.1 on a free port. Its receive thread records every frame and, while
// `answering` is set, answers a client's SendHeartbeat probe with RevdHeartbeat, as the server
// does. Tests wait for what they expect with bounded loops.

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "net/share/frame.h"
#include "net/share/netconvert.h"
#include "tests/net/share/bounded_wait.h"

namespace net::test {

struct PeerFrame {
  std::uint8_t cmd = 0;
  Bytes payload;
  Bytes raw;  // the whole datagram
};

class UdpPeer {
 public:
  UdpPeer() : socket_(io_, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  }
  ~UdpPeer() {
    thread_.request_stop();
    // Wakes the blocking receive with a datagram of its own.
    asio::ip::udp::socket waker(io_, asio::ip::udp::v4());
    const std::uint8_t byte = 0;
    asio::error_code ignored;
    waker.send_to(asio::buffer(&byte, 1), socket_.local_endpoint(), 0, ignored);
    thread_.join();
  }

  [[nodiscard]] std::int32_t Port() const { return socket_.local_endpoint().port(); }

  // Answer probes and heartbeats (true by default).
  std::atomic<bool> answering{true};
  // Drops the datagrams that `drop` picks (before recording them). Callbacks run on the peer's
  // thread; what they use must outlive the peer (capture shared state by value).
  void SetDrop(std::function<bool(const PeerFrame&)> drop) {
    std::lock_guard lock(hooksMutex_);
    drop_ = std::move(drop);
  }
  // Runs for every frame recorded, on the peer's thread.
  void SetOnFrame(std::function<void(const PeerFrame&)> onFrame) {
    std::lock_guard lock(hooksMutex_);
    onFrame_ = std::move(onFrame);
  }

  // Sends a server frame (check bytes 0) to the last client heard from.
  void SendFrame(std::uint8_t cmd, std::span<const std::uint8_t> payload) { SendRaw(BuildServerFrame(cmd, payload)); }
  void SendCall(std::uint8_t cmd, const std::string& name, const std::vector<Value>& pars) {
    SendFrame(cmd, NetConvert::Serialize(name, pars));
  }
  void SendRaw(const Bytes& datagram) {
    const auto to = Client();
    if (!to) return;
    asio::error_code ignored;
    socket_.send_to(asio::buffer(datagram), *to, 0, ignored);
  }

  [[nodiscard]] std::vector<PeerFrame> Frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  [[nodiscard]] std::vector<PeerFrame> FramesOf(std::uint8_t cmd) const {
    std::vector<PeerFrame> out;
    for (auto& f : Frames())
      if (f.cmd == cmd) out.push_back(f);
    return out;
  }
  [[nodiscard]] std::size_t CountOf(std::uint8_t cmd) const { return FramesOf(cmd).size(); }
  [[nodiscard]] std::optional<asio::ip::udp::endpoint> Client() const {
    std::lock_guard lock(mutex_);
    return client_;
  }

 private:
  void Run(std::stop_token stop) {
    Bytes buffer(65536);
    while (!stop.stop_requested()) {
      asio::ip::udp::endpoint from;
      asio::error_code ec;
      const std::size_t n = socket_.receive_from(asio::buffer(buffer), from, 0, ec);
      if (ec || stop.stop_requested()) {
        if (stop.stop_requested()) return;
        continue;
      }
      PeerFrame frame;
      frame.raw.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
      const FrameResult r = ResolveUdpFrame(frame.raw);
      if (r.ok()) {
        frame.cmd = r.frame.cmd;
        const auto p = r.frame.Payload(frame.raw);
        frame.payload.assign(p.begin(), p.end());
      } else {
        frame.cmd = 255;
      }
      std::lock_guard hooks(hooksMutex_);
      if (drop_ && drop_(frame)) continue;
      {
        std::lock_guard lock(mutex_);
        client_ = from;
        frames_.push_back(frame);
      }
      if (answering.load() && frame.cmd == NetCmd::SendHeartbeat) SendFrame(NetCmd::RevdHeartbeat, {});
      if (onFrame_) onFrame_(frame);
    }
  }

  asio::io_context io_;
  asio::ip::udp::socket socket_;
  mutable std::mutex mutex_;
  std::vector<PeerFrame> frames_;
  std::optional<asio::ip::udp::endpoint> client_;
  std::mutex hooksMutex_;  // held while a hook runs
  std::function<bool(const PeerFrame&)> drop_;
  std::function<void(const PeerFrame&)> onFrame_;
  std::jthread thread_;
};

// A loopback UDP port with nothing listening on it.
inline std::int32_t FreeUdpPort() {
  asio::io_context io;
  asio::ip::udp::socket s(io, asio::ip::udp::endpoint(asio::ip::address_v4::loopback(), 0));
  return s.local_endpoint().port();
}

}  // namespace net::test

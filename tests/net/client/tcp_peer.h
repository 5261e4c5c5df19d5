/*
 * Runs one thread that accepts a single connection, collects the bytes it reads and cuts them into
 * frames, while the test's thread writes and queries. One mutex guards the socket pointer, the
 * frames and the byte count; the pause and closed flags are atomic. Reads happen outside the
 * mutex, so a blocked read does not hold up Write or the queries. Write does nothing until a
 * client is accepted, so wait for Accepted first.
 */
#pragma once
// TcpPeer: a loopback stand-in for the TCP server: a plain Asio listener on 127.0.0.1 that
// accepts one client, records the frames of its stream and writes raw bytes back.

#include <asio.hpp>

#include <mutex>
#include <thread>
#include <vector>

#include "tests/net/client/udp_peer.h"

namespace net::test {

class TcpPeer {
 public:
  TcpPeer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    // Started in the constructor body, when the members Run uses have been constructed.
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  }
  ~TcpPeer() {
    // Must come before the wake-up connection, so that Run sees the stop and does not take the
    // waker for a client.
    thread_.request_stop();
    // Wakes a blocking accept with a connection of its own, then a blocking read by closing.
    {
      asio::ip::tcp::socket waker(io_);
      asio::error_code ignored;
      waker.connect(acceptor_.local_endpoint(), ignored);
    }
    {
      std::lock_guard lock(mutex_);
      asio::error_code ignored;
      // A shutdown makes the blocked read return while Run can go on using the socket object.
      if (socket_) socket_->shutdown(asio::socket_base::shutdown_both, ignored);
    }
    thread_.join();
  }

  [[nodiscard]] std::int32_t Port() const { return acceptor_.local_endpoint().port(); }
  [[nodiscard]] bool Accepted() const {
    std::lock_guard lock(mutex_);
    return socket_ != nullptr;
  }
  // Turns true when the read loop ends, through the client's close, a read error or a stop. It
  // stays false if no client was accepted.
  [[nodiscard]] bool Closed() const { return closed_.load(); }
  // While set the peer reads nothing, so the client's stream fills up.
  std::atomic<bool> paused{false};

  void Write(const Bytes& bytes) {
    std::lock_guard lock(mutex_);
    if (!socket_) return;
    asio::error_code ignored;
    asio::write(*socket_, asio::buffer(bytes), ignored);
  }

  [[nodiscard]] std::vector<PeerFrame> Frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  [[nodiscard]] std::size_t BytesReceived() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  void Run(std::stop_token stop) {
    auto socket = std::make_shared<asio::ip::tcp::socket>(io_);
    asio::error_code ec;
    acceptor_.accept(*socket, ec);
    if (ec || stop.stop_requested()) return;
    {
      std::lock_guard lock(mutex_);
      socket_ = socket;
    }
    Bytes stream;
    Bytes buffer(65536);
    while (!stop.stop_requested()) {
      if (paused.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const std::size_t n = socket->read_some(asio::buffer(buffer), ec);
      if (ec) break;
      std::lock_guard lock(mutex_);
      received_ += n;
      stream.insert(stream.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
      std::size_t at = 0;
      // Takes every complete frame now in the stream. If it holds two whole frames and 3 bytes of
      // a third, two are recorded, at stops at the end of the second, and the erase below keeps
      // the 3 bytes for the next read.
      for (;;) {
        const FrameResult r = ResolveStreamFrame(stream, at, stream.size());
        if (!r.ok()) break;
        PeerFrame f;
        f.cmd = r.frame.cmd;
        const auto p = r.frame.Payload(stream);
        f.payload.assign(p.begin(), p.end());
        f.raw.assign(stream.begin() + static_cast<std::ptrdiff_t>(at),
                     stream.begin() + static_cast<std::ptrdiff_t>(r.frame.End()));
        frames_.push_back(std::move(f));
        at = r.frame.End();
      }
      stream.erase(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(at));
    }
    closed_ = true;
  }

  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  mutable std::mutex mutex_;
  std::shared_ptr<asio::ip::tcp::socket> socket_;
  std::vector<PeerFrame> frames_;
  std::size_t received_ = 0;
  std::atomic<bool> closed_{false};
  std::jthread thread_;
};

}  // namespace net::test

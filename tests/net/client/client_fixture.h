#pragma once
// A UDP client with the test timings (short heartbeat, connect time-out and close pause) and
// the log lines it wrote, connected to a UdpPeer.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/client/udp_client.h"
#include "tests/net/client/udp_peer.h"

namespace net::test {

// Collects the lines of one of the client's log events.
class LineLog {
 public:
  explicit LineLog(LogTextEvent& event) {
    event.Subscribe([this](const std::string& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  [[nodiscard]] std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  [[nodiscard]] std::size_t CountContaining(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& l : Lines())
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Applies the test timings to any client: a heartbeat too slow to tick during a test unless
// the test shortens it (HeartbeatTime), a short connect time-out and close pause.
inline constexpr std::int32_t kQuietHeartTime = 60000;
inline constexpr std::int32_t kFastHeartTime = 20;
inline void UseTestTimings(NetClientBase& client) {
  client.SetHeartTime(kQuietHeartTime);
  client.SetConnectTimeout(300);
  client.SetCloseWaitTime(5);
}

class UdpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { UseTestTimings(*client); }
  void TearDown() override { client.reset(); }

  // Connects to the peer and waits for the outcome.
  bool ConnectToPeer() {
    auto task = client->Connect("127.0.0.1", peer.Port(), {});
    return task.valid() && task.get();
  }

  UdpPeer peer;
  std::shared_ptr<UdpClient> client = std::make_shared<UdpClient>(true);
  LineLog log{client->Log};
};

}  // namespace net::test

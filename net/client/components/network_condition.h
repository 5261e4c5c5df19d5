#pragma once
// NetworkCondition: an optional probe of the link. Once a second it sends the call
// "NetworkDelay" (command LocalCmd) with the frames counted in that second; when the server
// echoes it back, the delay and the frame rate go to ShowFPS as "FPS:60  250ms". Update is
// called once per rendered frame; ShowFPS runs on the thread that pumps the client. Create it
// with std::make_shared.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/client/net_client_base.h"
#include "net/share/rpc.h"

namespace net {

class NetworkCondition : public std::enable_shared_from_this<NetworkCondition> {
 public:
  using Clock = std::chrono::steady_clock;

  ~NetworkCondition() { Dispose(); }

  static void NetRpcs(RpcTable<NetworkCondition>& t) { NET_RPC(t, NetworkCondition, NetworkDelay); }

  // Starts probing through the current client / `client`. Does nothing when started already or
  // without a client.
  void Start();
  void Start(const std::shared_ptr<NetClientBase>& client);
  // Counts one rendered frame.
  void Update() { frame_.fetch_add(1); }
  // The server's echo of a probe.
  void NetworkDelay(std::int32_t frame);
  // Stops probing and removes this object's handlers from the current client.
  void Dispose();

  // (text, frames, delay ms) after every echo.
  std::function<void(const std::string& text, std::int32_t frame, std::int32_t delayTime)> ShowFPS;
  [[nodiscard]] std::int32_t delayTime() const { return delayTime_.load(); }
  // Time between probes [1000 ms].
  void SetProbePeriod(std::chrono::milliseconds period) { probePeriod_ = period; }

 private:
  std::atomic<std::int32_t> frame_{0};
  std::atomic<std::int32_t> delayTime_{0};
  std::mutex timeMutex_;
  Clock::time_point time_{};
  std::atomic<std::chrono::milliseconds> probePeriod_{std::chrono::milliseconds(1000)};
  std::jthread probe_;
};

// "FPS:" frame "  " delay "ms".
[[nodiscard]] std::string NetworkDelayText(std::int32_t frame, std::int32_t delayTime);
// The millisecond part (0 to 999) of the time from `sent` to `now`.
[[nodiscard]] std::int32_t DelayMilliseconds(NetworkCondition::Clock::time_point sent,
                                             NetworkCondition::Clock::time_point now);

}  // namespace net

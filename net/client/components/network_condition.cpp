/*
 * Measures the link's delay and the frame rate. A probe thread counts frames for one period, notes
 * the time and sends the count to the server; the echo arrives in NetworkDelay, which works out
 * the time passed and reports both numbers.
 */
#include "net/client/components/network_condition.h"

#include "net/client/worker_threads.h"

namespace net {

std::string NetworkDelayText(std::int32_t frame, std::int32_t delayTime) {
  return "FPS:" + std::to_string(frame) + "  " + std::to_string(delayTime) + "ms";
}

std::int32_t DelayMilliseconds(NetworkCondition::Clock::time_point sent, NetworkCondition::Clock::time_point now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - sent).count();
  // Whole seconds are dropped and the result is kept non-negative: 1250 ms gives 250, and -30 ms
  // gives 970.
  return static_cast<std::int32_t>(((ms % 1000) + 1000) % 1000);
}

void NetworkCondition::Start() { Start(NetClientBase::Instance()); }

void NetworkCondition::Start(const std::shared_ptr<NetClientBase>& client) {
  if (probe_.joinable() || !client) return;
  client->AddRpcHandle(shared_from_this());
  std::weak_ptr<NetClientBase> weakClient = client;
  probe_ = std::jthread([this, weakClient](std::stop_token stop) {
    NameThisThread("NetworkCondition");
    while (!stop.stop_requested()) {
      frame_.store(0);
      if (!SleepFor(stop, probePeriod_.load())) return;
      {
        std::lock_guard lock(timeMutex_);
        // Stored before the send, so even an immediate echo finds this probe's time.
        time_ = Clock::now();
      }
      const auto c = weakClient.lock();
      if (!c) return;
      c->Send(NetCmd::LocalCmd, "NetworkDelay", {Value(frame_.load())});
    }
  });
}

void NetworkCondition::NetworkDelay(std::int32_t frame) {
  Clock::time_point sent;
  {
    std::lock_guard lock(timeMutex_);
    sent = time_;
  }
  delayTime_.store(DelayMilliseconds(sent, Clock::now()));
  if (ShowFPS) ShowFPS(NetworkDelayText(frame, delayTime_.load()), frame, delayTime_.load());
}

void NetworkCondition::Dispose() {
  if (probe_.joinable()) {
    probe_.request_stop();
    // A thread cannot join itself, so a Dispose running on the probe thread detaches it instead.
    if (probe_.get_id() != std::this_thread::get_id()) probe_.join();
    else probe_.detach();
  }
  if (const auto client = NetClientBase::Instance()) {
    // Empty when called from the destructor, where no shared owner is left; RemoveRpc is then
    // skipped.
    const auto self = weak_from_this().lock();
    if (self) client->RemoveRpc(self);
  }
}

}  // namespace net

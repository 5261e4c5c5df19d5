#include <exception>
#include <future>

#include "net/client/net_client_base.h"

namespace net {

// Every HeartTime: a heartbeat while connected and answered lately; the sixth tick without any
// frame received marks the connection lost; every tick after that is one reconnection attempt.
void NetClientBase::HeartHandle(std::stop_token stop) {
  while (openClient_.load() && currFrequency_.load() < MaxReconnect()) {
    if (!SleepFor(stop, std::chrono::milliseconds(HeartTime()))) return;
    if (!openClient_.load()) return;
    try {
      if (Connected() && heart_.load() <= 4) {
        QueueFrame(SendBuffer(NetCmd::SendHeartbeat, Bytes{}));
        heart_.fetch_add(1);
      } else if (heart_.load() <= 5) {
        SetState(ConnectState::ConnectLost);
        SetConnected(false);
        heart_.store(6);
        LogHandle("连接中断！");
      } else {
        Reconnection(MaxReconnect());
      }
    } catch (...) {
    }
  }
}

void NetClientBase::Reconnection(std::int32_t maxFrequency) {
  const ConnectTask task = ConnectResult(Host(), Port(), {});
  if (!task.valid()) return;
  // Waits for the attempt without holding up a Close that stops this worker.
  while (task.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    if (!openClient_.load()) return;
  }
  ApplyReconnectionOutcome(task.get(), maxFrequency);
}

void NetClientBase::ApplyReconnectionOutcome(bool success, std::int32_t maxFrequency) {
  const std::int32_t attempts = currFrequency_.fetch_add(1) + 1;
  if (!openClient_.load()) return;
  if (success) {
    currFrequency_.store(0);
    heart_.store(0);
    SetState(ConnectState::Reconnect);
    LogHandle("重连成功...");
  } else if (attempts >= maxFrequency) {
    Close();
    LogHandle("连接失败!请检查网络是否异常");
  } else {
    SetState(ConnectState::TryToConnect);
    LogHandle("尝试重连:" + std::to_string(attempts) + "...");
  }
}

}  // namespace net

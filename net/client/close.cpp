#include <chrono>
#include <thread>

#include "net/client/detail/io_runner.h"
#include "net/client/net_client_base.h"

namespace net {

// UDP: one QuitGame frame straight to the peer (check index 0 and the table's entry 0), unless
// the client is closed already or has no socket.
void NetClientBase::Close() {
  const auto socket = Socket();
  if (GetConnectState() != ConnectState::ConnectClosed && socket) {
    DrainSendQueue();
    (void)socket->Send(BuildQuitFrame());
  }
  CloseCommon(true, true);
}

// Frames queued before a close go out ahead of its quit frame: sent after it, they would admit
// the client again on the server. Waits for the send worker at most the close's wait time.
void NetClientBase::DrainSendQueue() {
  if (!Connected()) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(CloseWaitTime());
  while (sendBuffers_.Count() > 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::lock_guard pass(sendPass_);  // the frame taken last is on its way too
}

void NetClientBase::CloseCommon(bool stopAllWorkers, bool writeLog) {
  openClient_.store(false);
  ++connectAttempt_;
  SetState(ConnectState::ConnectClosed);
  SetConnected(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(CloseWaitTime()));
  if (const auto socket = Socket()) socket->Interrupt();  // a send blocked on a full stream
  AbortedThread("HeartHandle");
  AbortedThread("UpdateHandle");
  if (stopAllWorkers) AbortedThread();
  DropSocket();
  Io().Stop();
  rtSender_.ClearActive();
  rtReceiver_.Clear();
  if (writeLog) LogHandle("客户端已关闭！");
}

void NetClientBase::Disconnect(bool reuseSocket) {
  (void)reuseSocket;
  SetState(ConnectState::Disconnect);
  SetConnected(false);
  if (const auto socket = Socket()) socket->Close();
}

// For good: neither the loop nor a worker can start again, whichever thread tries.
void NetClientBase::Shutdown() {
  openClient_.store(false);
  SetConnected(false);
  if (const auto socket = Socket()) socket->Interrupt();
  if (io_) io_->Close();
  threads_.Close();
  DropSocket();
}

}  // namespace net

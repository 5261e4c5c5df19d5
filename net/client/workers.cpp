/*
 * Brings up the client's background loops after a connect and holds two of them, the event pump
 * and the traffic report. Each loop runs under a name in threads_, so starting a name whose worker
 * is still alive adds no second thread. The two loops here end on a stop request or when the flag
 * they test goes false.
 */
#include <exception>

#include "net/client/net_client_base.h"

namespace net {

void NetClientBase::StartupThread() {
  // Set before the workers start, because loops such as SendLoop test Connected() and would return
  // at once.
  SetConnected(true);
  StartThread("SendHandle", [this](std::stop_token s) { SendLoop(s); });
  StartThread("ReceiveHandle", [this](std::stop_token) { ReceiveHandle(); });
  StartThread("NetworkFlowHandle", [this](std::stop_token s) { NetworkFlowHandle(s); });
  StartThread("CheckRpcHandle", [this](std::stop_token s) {
    rpcs_.CheckRpcHandle([this, s] { return Connected() && !s.stop_requested(); }, {});
  });
  StartHeartHandle();
  StartThread("SendRTHandle", [this](std::stop_token s) { ChunkLoop(s); });
  StartThread("RTHandle", [this](std::stop_token s) { RTLoop(s); });
  StartThread("SendMessageHandle", [this](std::stop_token s) { SyncLoop(s); });
  if (!UseMainThread()) StartThread("UpdateHandle", [this](std::stop_token s) { UpdateLoop(s); });
}

bool NetClientBase::StartThread(const std::string& threadKey, WorkerThreads::Body start) {
  return threads_.StartThread(threadKey, std::move(start));
}

void NetClientBase::AbortedThread(const std::string& threadKey) { threads_.AbortedThread(threadKey); }

void NetClientBase::AbortedThread() { threads_.AbortedThread(); }

void NetClientBase::StartHeartHandle() {
  StartThread("HeartHandle", [this](std::stop_token s) { HeartHandle(s); });
}

// "UpdateHandle": the pump for clients without a main loop.
void NetClientBase::UpdateLoop(std::stop_token stop) {
  // Tests openClient_ and not Connected(), so pumping can go on after a lost connection. The 1 ms
  // wait bounds the delay when no wake arrives.
  while (openClient_.load() && dispatchWake_.Wait(stop, std::chrono::milliseconds(1))) {
    try {
      Pump();
    } catch (...) {
    }
  }
}

// "NetworkFlowHandle": once a second, report the counters and start them again from 0.
void NetClientBase::NetworkFlowHandle(std::stop_token stop) {
  while (Connected() && SleepFor(stop, std::chrono::milliseconds(1000))) {
    if (OnNetworkDataTraffic.HasSubscribers()) {
      try {
        OnNetworkDataTraffic.Invoke(sendAmount.load(), sendCount.load(), receiveAmount.load(), receiveCount.load(),
                                    resolveAmount.load());
      } catch (const std::exception& e) {
        LogError.Invoke(e.what());
      } catch (...) {
        LogError.Invoke("OnNetworkDataTraffic failed");
      }
    }
    // Cleared even without subscribers or after a failed report, so a later report covers about
    // one second and not everything since the connect.
    sendCount.store(0);
    sendAmount.store(0);
    receiveAmount.store(0);
    receiveCount.store(0);
    resolveAmount.store(0);
  }
}

}  // namespace net

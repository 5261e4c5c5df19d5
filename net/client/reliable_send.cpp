#include <exception>

#include "net/client/net_client_base.h"

namespace net {

void NetClientBase::QueueTransfer(SendRTBuffer transfer) { rtSender_.Queue(std::move(transfer)); }

// "SendRTHandle": cuts one queued transfer into chunks per pass.
void NetClientBase::ChunkLoop(std::stop_token stop) {
  while (openClient_.load() && !stop.stop_requested()) {
    rtSender_.WaitForQueued(stop, std::chrono::milliseconds(1));
    try {
      rtSender_.ChunkPass();
    } catch (const std::exception& e) {
      LogHandle(std::string("发送可靠异常:") + e.what());
    }
  }
}

// "RTHandle": sends the current chunk of the first transfer when it is due.
void NetClientBase::RTLoop(std::stop_token stop) {
  while (openClient_.load() && rtSender_.WaitForChange(stop, std::chrono::milliseconds(1))) {
    try {
      rtSender_.SendPass(
          ReliableSender::Clock::now(), [this](const Bytes& frame) { WriteRaw(frame); },
          [this](const std::string& text) { LogError.Invoke(text); });
    } catch (const std::exception& e) {
      LogHandle(std::string("可靠异常:") + e.what());
    }
  }
}

}  // namespace net

#include <exception>
#include <system_error>

#include "net/client/frame_writer.h"
#include "net/client/net_client_base.h"

namespace net {

bool NetClientBase::QueueFrame(SendBuffer buffer) {
  if (sendBuffers_.Push(std::move(buffer))) return true;
  LogHandle("发送队列已满(" + std::to_string(sendBuffers_.Limit()) + "帧), 新的数据未能发送!");
  return false;
}

// "SendHandle": one frame per pass; the pass waits for queued work, at most 1 ms.
void NetClientBase::SendLoop(std::stop_token stop) {
  std::vector<std::uint8_t> stream;
  while (Connected() && !stop.stop_requested()) {
    sendBuffers_.WaitForWork(stop, std::chrono::milliseconds(1));
    if (!Connected() || stop.stop_requested()) break;
    try {
      SendHandle(stream);
    } catch (const std::system_error& e) {
      if (!Connected()) break;  // the socket went with Close or a loss noticed elsewhere
      OnSocketLost();
      LogHandle(std::string("发送异常:") + e.what());
    } catch (const std::exception& e) {
      LogHandle(std::string("发送异常:") + e.what());
    }
  }
  std::vector<std::uint8_t>().swap(stream);
}

void NetClientBase::SendHandle(std::vector<std::uint8_t>& stream) {
  SendOneFrame(stream, static_cast<std::size_t>(kUdpFrameLimit));
}

void NetClientBase::SendOneFrame(std::vector<std::uint8_t>& stream, std::size_t limit) {
  const auto socket = Socket();
  if (!socket) return;  // frames wait in the queue for the next connection
  std::lock_guard pass(sendPass_);
  auto entry = sendBuffers_.TryPop();
  if (!entry) return;
  const bool written = WriteFrame(*entry, stream);
  if (written) CountSent(stream.size());
  if (!written || (limit > 0 && stream.size() >= limit)) {
    LogHandle("数据太大!请使用SendERT或SendRT进行发送数据!");
    return;
  }
  const auto error = socket->Send(stream);
  // A socket replaced meanwhile (reconnection, SwitchPort) says nothing about the new link.
  if (error && socket == Socket()) throw std::system_error(error);
}

void NetClientBase::CountSent(std::size_t bytes) {
  sendCount.fetch_add(static_cast<std::int32_t>(bytes));
  sendAmount.fetch_add(1);
}

void NetClientBase::WriteRaw(const Bytes& frame) {
  const auto socket = Socket();
  if (!socket) return;
  if (socket->Send(frame) && Connected() && socket == Socket()) OnSocketLost();
}

}  // namespace net

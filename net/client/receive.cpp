/*
 * Runs the client's receive chain. ReceiveHandle starts one receive, whose completion OnReceived
 * counts the datagram, passes it through ResolveBuffer to the subscribers and starts the next
 * receive. The chain ends when the client is no longer connected or its socket has changed.
 */
#include <exception>

#include "net/client/net_client_base.h"

namespace net {

// Every receive gets a fresh buffer of the largest UDP frame.
void NetClientBase::ReceiveHandle() {
  if (!Connected()) return;
  const auto socket = Socket();
  if (!socket) return;
  auto buffer = std::make_shared<std::vector<std::uint8_t>>(kUdpFrameLimit);
  // The lambda holds shared pointers to the socket and the buffer, so both live until completion.
  // The client is held only as a plain pointer and has to outlive the receive.
  socket->Receive(
      buffer, [this, socket, buffer](const std::error_code& ec, std::size_t n) { OnReceived(socket, buffer, ec, n); });
}

void NetClientBase::OnReceived(const std::shared_ptr<ClientSocket>& socket,
                               const std::shared_ptr<std::vector<std::uint8_t>>& buffer, const std::error_code& error,
                               std::size_t n) {
  if (socket != Socket()) return;  // a socket that was replaced or dropped meanwhile
  if (error) {
    ReceiveException(error, error.message());
  } else {
    // receiveCount adds up bytes, receiveAmount datagrams.
    receiveCount.fetch_add(static_cast<std::int32_t>(n));
    receiveAmount.fetch_add(1);
    try {
      ResolveBuffer(*buffer, 0, static_cast<std::int32_t>(n));
    } catch (const std::exception& e) {
      // The empty error code marks a processing failure: it is only logged, and the connection
      // stays up.
      ReceiveException({}, e.what());
    } catch (...) {
      ReceiveException({}, "unknown failure");
    }
  }
  // After a socket error OnSocketLost has cleared the connected flag, so this call returns at once
  // and ends the chain.
  ReceiveHandle();
}

void NetClientBase::ReceiveException(const std::error_code& socketError, const std::string& failure) {
  if (!Connected()) return;
  if (socketError) {
    OnSocketLost();
    return;
  }
  LogHandle("接收异常:" + failure);
}

void NetClientBase::OnSocketLost() {
  SetState(ConnectState::ConnectLost);
  SetConnected(false);
  LogHandle("连接中断！");
}

// UDP: exactly one frame per datagram; anything else is dropped with a log line.
void NetClientBase::ResolveBuffer(std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count) {
  if (index < 0 || count < 0) return;
  const FrameResult r = ResolveUdpFrame(buffer, static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  if (!r.ok()) {
    LogDroppedFrame(r.error);
    return;
  }
  RevdBufferHandle(r.frame.cmd, buffer, static_cast<std::int32_t>(r.frame.payloadIndex), r.frame.length);
}

void NetClientBase::LogDroppedFrame(FrameError error) {
  LogHandle("数据帧无效, 已丢弃: " + std::string(FrameErrorText(error)));
}

void NetClientBase::RevdBufferHandle(std::uint8_t cmd, std::span<const std::uint8_t> buffer, std::int32_t index,
                                     std::int32_t count) {
  // The index counts from the start of the whole buffer. Subscribers get a view, so bytes needed
  // later must be copied.
  if (OnRevdBufferHandle.HasSubscribers()) OnRevdBufferHandle.Invoke(cmd, buffer, index, count);
}

}  // namespace net

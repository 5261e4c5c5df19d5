#include <exception>

#include "net/client/call_with_block.h"
#include "net/share/netconvert.h"
#include "net/client/net_client_base.h"

namespace net {

namespace {
SendRTBuffer CallWithBlock(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                           const std::string& func, const Pars& pars, std::uint8_t kernel) {
  SendRTBuffer t(cmd, std::move(progress),
                 BuildCallWithBlock(NetConvert::Serialize(func, pars), buffer));
  t.func = func;
  t.kernel = kernel;
  return t;
}
}  // namespace

void NetClientBase::SendRT(const std::string& func, const Pars& pars) {
  SendRT(RTCmd::PublicRT, func, {}, pars);
}
void NetClientBase::SendRT(std::uint8_t cmd, const std::string& func, const Pars& pars) {
  SendRT(cmd, func, {}, pars);
}
void NetClientBase::SendRT(std::uint8_t cmd, const std::string& func, SendRTProgress progress,
                           const Pars& pars) {
  rtSender_.Queue(SendRTBuffer(cmd, func, std::move(progress), pars));
}
void NetClientBase::SendRT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffers) {
  rtSender_.Queue(SendRTBuffer(cmd, std::move(progress), buffers));
}

void NetClientBase::SendERT(const Bytes& buffer, const std::string& func, const Pars& pars) {
  SendERT(RTCmd::PublicRT, {}, buffer, func, pars);
}
void NetClientBase::SendERT(SendRTProgress progress, const Bytes& buffer, const std::string& func,
                            const Pars& pars) {
  SendERT(RTCmd::PublicRT, std::move(progress), buffer, func, pars);
}
void NetClientBase::SendERT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                            const std::string& func, const Pars& pars) {
  rtSender_.Queue(CallWithBlock(cmd, std::move(progress), buffer, func, pars, 2));
}

void NetClientBase::SendERTP(const Bytes& buffer, const std::string& func,
                             const std::string& progressFunc, const Value& progressItem,
                             const Pars& pars) {
  SendERTP(RTCmd::PublicRT, {}, buffer, func, progressFunc, progressItem, pars);
}
void NetClientBase::SendERTP(SendRTProgress progress, const Bytes& buffer, const std::string& func,
                             const std::string& progressFunc, const Value& progressItem,
                             const Pars& pars) {
  SendERTP(RTCmd::PublicRT, std::move(progress), buffer, func, progressFunc, progressItem, pars);
}
void NetClientBase::SendERTP(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                             const std::string& func, const std::string& progressFunc,
                             const Value& progressItem, const Pars& pars) {
  SendRTBuffer t = CallWithBlock(cmd, std::move(progress), buffer, func, pars, 3);
  t.progressData = NetConvert::Serialize(progressFunc, Pars{progressItem});
  rtSender_.Queue(std::move(t));
}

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

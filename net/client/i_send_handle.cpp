/*
 * Turns the send overloads into queue entries. Short overloads fill in a default command or an
 * empty progress and forward to a fuller one, which ends in one of two virtual sinks: QueueSend
 * for single frames, QueueReliable for transfers. Plain calls keep their name and arguments for
 * later encoding, while calls with a byte block are serialized here, on the caller's thread.
 */
#include "net/client/i_send_handle.h"

#include "net/client/call_with_block.h"
#include "net/share/netconvert.h"

namespace net {

namespace {
// Kernel 2 and 3: the call and the block in the call-with-block layout, built now.
SendRTBuffer CallWithBlock(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer, const std::string& func,
                           const Pars& pars, std::uint8_t kernel) {
  // The payload is already built, so the raw-bytes constructor is used; kernel must then be set by
  // hand, or the entry would not be marked as a call with a block.
  SendRTBuffer t(cmd, std::move(progress), BuildCallWithBlock(NetConvert::Serialize(func, pars), buffer));
  t.func = func;
  t.kernel = kernel;
  return t;
}
}  // namespace

void ISendHandle::Send(const Bytes& buffer) { Send(NetCmd::CallRpc, buffer); }
void ISendHandle::Send(std::uint8_t cmd, const Bytes& buffer) { QueueSend(SendBuffer(cmd, buffer)); }
void ISendHandle::Send(const std::string& fun, const Pars& pars) { Send(NetCmd::CallRpc, fun, pars); }
void ISendHandle::Send(std::uint8_t cmd, const std::string& fun, const Pars& pars) {
  // Encoding is left to WriteFrame, so the caller does not spend time on it.
  QueueSend(SendBuffer(cmd, fun, pars));
}
void ISendHandle::CallRpc(const std::string& fun, const Pars& pars) { Send(fun, pars); }
void ISendHandle::CallRpc(std::uint8_t cmd, const std::string& fun, const Pars& pars) { Send(cmd, fun, pars); }
void ISendHandle::Request(const std::string& fun, const Pars& pars) { Send(fun, pars); }
void ISendHandle::Request(std::uint8_t cmd, const std::string& fun, const Pars& pars) { Send(cmd, fun, pars); }

void ISendHandle::SendRT(const std::string& func, const Pars& pars) { SendRT(RTCmd::PublicRT, func, {}, pars); }
void ISendHandle::SendRT(std::uint8_t cmd, const std::string& func, const Pars& pars) { SendRT(cmd, func, {}, pars); }
void ISendHandle::SendRT(std::uint8_t cmd, const std::string& func, SendRTProgress progress, const Pars& pars) {
  QueueReliable(SendRTBuffer(cmd, func, std::move(progress), pars));
}
// Argument order tells the overloads apart: progress followed by bytes means raw data, a name
// after the command means a call.
void ISendHandle::SendRT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffers) {
  QueueReliable(SendRTBuffer(cmd, std::move(progress), buffers));
}

void ISendHandle::SendERT(const Bytes& buffer, const std::string& func, const Pars& pars) {
  SendERT(RTCmd::PublicRT, {}, buffer, func, pars);
}
void ISendHandle::SendERT(SendRTProgress progress, const Bytes& buffer, const std::string& func, const Pars& pars) {
  SendERT(RTCmd::PublicRT, std::move(progress), buffer, func, pars);
}
void ISendHandle::SendERT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer, const std::string& func,
                          const Pars& pars) {
  // Kernel 2 asks for the final call only; SendERTP passes 3 and adds progressData.
  QueueReliable(CallWithBlock(cmd, std::move(progress), buffer, func, pars, 2));
}

void ISendHandle::SendERTP(const Bytes& buffer, const std::string& func, const std::string& progressFunc,
                           const Value& progressItem, const Pars& pars) {
  SendERTP(RTCmd::PublicRT, {}, buffer, func, progressFunc, progressItem, pars);
}
// progress stays with the queued transfer, whereas progressFunc is a function name encoded for the
// receiver.
void ISendHandle::SendERTP(SendRTProgress progress, const Bytes& buffer, const std::string& func,
                           const std::string& progressFunc, const Value& progressItem, const Pars& pars) {
  SendERTP(RTCmd::PublicRT, std::move(progress), buffer, func, progressFunc, progressItem, pars);
}
void ISendHandle::SendERTP(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer, const std::string& func,
                           const std::string& progressFunc, const Value& progressItem, const Pars& pars) {
  SendRTBuffer t = CallWithBlock(cmd, std::move(progress), buffer, func, pars, 3);
  // The percentage is not known yet, so only the item is encoded. For function P and item 7 this
  // holds P(7), which the receiver completes to P(7, percent) for a chunk.
  t.progressData = NetConvert::Serialize(progressFunc, Pars{progressItem});
  QueueReliable(std::move(t));
}

}  // namespace net

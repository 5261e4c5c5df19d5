#pragma once
// ISendHandle: the send operations of a network client, in their fixed order. Every operation
// only builds a queue entry and hands it to one of the two sinks that an implementation
// provides; none reports failure to the caller (a refused send is logged through the client's
// log hooks). Any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "net/share/buffers.h"
#include "net/share/net_cmd.h"
#include "net/share/value.h"

namespace net {

using Pars = std::vector<Value>;

class ISendHandle {
 public:
  virtual ~ISendHandle() = default;

  // 0-1: raw frames. Commands below 5 leave as OtherCmd (10).
  void Send(const Bytes& buffer);
  void Send(std::uint8_t cmd, const Bytes& buffer);
  // 2-7: call frames; the payload is encoded by the send worker. Send, CallRpc and Request are
  // the same operation under three names.
  void Send(const std::string& fun, const Pars& pars);
  void Send(std::uint8_t cmd, const std::string& fun, const Pars& pars);
  void CallRpc(const std::string& fun, const Pars& pars);
  void CallRpc(std::uint8_t cmd, const std::string& fun, const Pars& pars);
  void Request(const std::string& fun, const Pars& pars);
  void Request(std::uint8_t cmd, const std::string& fun, const Pars& pars);
  // 8-11: reliable transfer of a call (kernel 0) or of raw bytes (kernel 1); command PublicRT
  // (13) where none is given. `progress` may be empty.
  void SendRT(const std::string& func, const Pars& pars);
  void SendRT(std::uint8_t cmd, const std::string& func, const Pars& pars);
  void SendRT(std::uint8_t cmd, const std::string& func, SendRTProgress progress, const Pars& pars);
  void SendRT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffers);
  // 12-14: a call with a byte block appended as its last argument at the receiver (kernel 2).
  void SendERT(const Bytes& buffer, const std::string& func, const Pars& pars);
  void SendERT(SendRTProgress progress, const Bytes& buffer, const std::string& func, const Pars& pars);
  void SendERT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer, const std::string& func,
               const Pars& pars);
  // 15-17: as SendERT, and the receiver gets the call progressFunc(progressItem, percent) per
  // chunk (kernel 3).
  void SendERTP(const Bytes& buffer, const std::string& func, const std::string& progressFunc,
                const Value& progressItem, const Pars& pars);
  void SendERTP(SendRTProgress progress, const Bytes& buffer, const std::string& func, const std::string& progressFunc,
                const Value& progressItem, const Pars& pars);
  void SendERTP(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer, const std::string& func,
                const std::string& progressFunc, const Value& progressItem, const Pars& pars);

 protected:
  // Queues one frame (a call frame is encoded later, by the send worker).
  virtual void QueueSend(SendBuffer buffer) = 0;
  // Queues one reliable transfer.
  virtual void QueueReliable(SendRTBuffer transfer) = 0;
};

}  // namespace net

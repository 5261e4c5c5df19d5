#pragma once
// ISendHandle: the send operations of a network client, in their fixed order. Every operation
// only queues and returns at once; none reports failure to the caller (a refused send is logged
// through the client's log hooks). Any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "net/share/net_cmd.h"
#include "net/share/value.h"

namespace net {

using Pars = std::vector<Value>;

class ISendHandle {
public:
  virtual ~ISendHandle() = default;

  // 0-1: raw frames. Commands below 5 leave as OtherCmd (10).
  virtual void Send(const Bytes& buffer) = 0;
  virtual void Send(std::uint8_t cmd, const Bytes& buffer) = 0;
  // 2-7: call frames; the payload is encoded by the send worker. Send, CallRpc and Request are
  // the same operation under three names.
  virtual void Send(const std::string& fun, const Pars& pars) = 0;
  virtual void Send(std::uint8_t cmd, const std::string& fun, const Pars& pars) = 0;
  virtual void CallRpc(const std::string& fun, const Pars& pars) = 0;
  virtual void CallRpc(std::uint8_t cmd, const std::string& fun, const Pars& pars) = 0;
  virtual void Request(const std::string& fun, const Pars& pars) = 0;
  virtual void Request(std::uint8_t cmd, const std::string& fun, const Pars& pars) = 0;
  // 8-11: reliable transfer of a call (kernel 0) or of raw bytes (kernel 1); command PublicRT
  // (13) where none is given. `progress` may be empty.
  virtual void SendRT(const std::string& func, const Pars& pars) = 0;
  virtual void SendRT(std::uint8_t cmd, const std::string& func, const Pars& pars) = 0;
  virtual void SendRT(std::uint8_t cmd, const std::string& func, SendRTProgress progress,
                      const Pars& pars) = 0;
  virtual void SendRT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffers) = 0;
  // 12-14: a call with a byte block appended as its last argument at the receiver (kernel 2).
  virtual void SendERT(const Bytes& buffer, const std::string& func, const Pars& pars) = 0;
  virtual void SendERT(SendRTProgress progress, const Bytes& buffer, const std::string& func,
                       const Pars& pars) = 0;
  virtual void SendERT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                       const std::string& func, const Pars& pars) = 0;
  // 15-17: as SendERT, and the receiver gets the call progressFunc(progressItem, percent) per
  // chunk (kernel 3).
  virtual void SendERTP(const Bytes& buffer, const std::string& func,
                        const std::string& progressFunc, const Value& progressItem,
                        const Pars& pars) = 0;
  virtual void SendERTP(SendRTProgress progress, const Bytes& buffer, const std::string& func,
                        const std::string& progressFunc, const Value& progressItem,
                        const Pars& pars) = 0;
  virtual void SendERTP(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                        const std::string& func, const std::string& progressFunc,
                        const Value& progressItem, const Pars& pars) = 0;
};

}  // namespace net

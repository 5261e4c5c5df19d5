#pragma once
// The records that client and server queue around the frame protocol: queued sends, received
// calls waiting for the main thread, received datagrams, reliable transfers in both directions
// and queued event hand-overs. Plain records; each is owned by one queue at a time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/share/frame.h"
#include "net/share/net_cmd.h"
#include "net/share/value.h"

namespace net {

// One queued frame. While `kernel` is true the payload still has to be encoded from `fun` and
// `pars`; otherwise `buffer` is the payload.
struct SendBuffer {
  std::uint8_t cmd = 0;
  std::optional<std::string> fun;
  std::vector<Value> pars;
  Bytes buffer;
  bool kernel = false;

  SendBuffer() = default;
  SendBuffer(std::uint8_t cmd_, std::optional<std::string> fun_, std::vector<Value> pars_)
      : cmd(cmd_), fun(std::move(fun_)), pars(std::move(pars_)), kernel(true) {}
  // Raw bytes, stored with the command they go out with (RawSendCommand).
  SendBuffer(std::uint8_t cmd_, Bytes buffer_) : cmd(RawSendCommand(cmd_)), buffer(std::move(buffer_)) {}
};

// One received call waiting for the main thread. `method` runs the handler on its owner;
// `target` is the owner (empty for a free function). Invoke does nothing once the owner is gone.
struct RevdBuffer {
  std::string name;
  std::weak_ptr<void> target;
  bool hasTarget = false;
  std::function<void(const std::vector<Value>& pars)> method;
  std::vector<Value> pars;

  // False when nothing ran (no method, or the owner no longer exists). Handler errors propagate.
  bool Invoke() const {
    if (!method || (hasTarget && target.expired())) return false;
    method(pars);
    return true;
  }
};

// A sender address as the server half records it.
struct EndPoint {
  std::string address;
  std::uint16_t port = 0;

  friend bool operator==(const EndPoint&, const EndPoint&) = default;
};

// One received datagram or stream slice (server half): buffer[0 .. count) is valid.
struct ReceiveBuffer {
  Bytes buffer;
  std::int32_t count = 0;
  EndPoint remotePoint;
  std::shared_ptr<void> client;  // the server's player record, when known

  ReceiveBuffer() = default;
  ReceiveBuffer(Bytes buffer_, std::int32_t count_) : buffer(std::move(buffer_)), count(count_) {}
  ReceiveBuffer(Bytes buffer_, std::int32_t count_, EndPoint remotePoint_)
      : buffer(std::move(buffer_)), count(count_), remotePoint(std::move(remotePoint_)) {}
  ReceiveBuffer(Bytes buffer_, std::int32_t count_, std::shared_ptr<void> client_)
      : buffer(std::move(buffer_)), count(count_), client(std::move(client_)) {}
};

// One outgoing reliable transfer.
struct SendRTBuffer {
  std::optional<std::string> func;
  std::vector<Value> pars;
  std::uint8_t cmd = 0;                          // an RTCmd
  std::vector<Bytes> buffer;                     // the chunks
  std::int32_t index = 0;                        // the chunk to send next
  std::chrono::system_clock::time_point time{};  // when the current chunk may be sent again
  std::int32_t count = 0;                        // length of the whole data
  SendRTProgress progress;                       // may be empty
  Bytes datas;                                   // the data when given ready-made
  std::uint8_t kernel = 0;                       // as in the chunk sub-header
  std::int32_t pasIndex = 0;                     // one past the last chunk sent
  std::int32_t sendNum = 0;                      // sends since the last acknowledgement
  Bytes progressData;                            // the progress block

  SendRTBuffer() = default;
  SendRTBuffer(std::uint8_t cmd_, std::optional<std::string> func_, SendRTProgress progress_, std::vector<Value> pars_)
      : func(std::move(func_)), pars(std::move(pars_)), cmd(cmd_), progress(std::move(progress_)), kernel(0) {}
  SendRTBuffer(std::uint8_t cmd_, SendRTProgress progress_, Bytes buffer_)
      : func(std::string()), cmd(cmd_), progress(std::move(progress_)), datas(std::move(buffer_)), kernel(1) {}

  // Drops the data and the chunks.
  void Release() {
    Bytes().swap(datas);
    std::vector<Bytes>().swap(buffer);
  }
};

// One incoming reliable transfer.
struct RevdRTBuffer {
  std::int32_t index = 0;  // the chunk expected next
  Bytes stream;            // the data received so far
  std::chrono::system_clock::time_point time{};

  void Release() { Bytes().swap(stream); }
};

// A value handed to a callback later (operation batches queued for the main thread).
struct EventHandle {
  Value obj;
  std::function<void(const Value&)> action;

  void Invoke() const {
    if (action) action(obj);
  }
};

}  // namespace net

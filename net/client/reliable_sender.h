#pragma once
// ReliableSender: the client's outgoing reliable transfers (sendRTBuffers, sendRTList). New
// transfers are queued by any thread, cut into chunks by the "SendRTHandle" worker and sent one
// chunk at a time, stop-and-wait, by the "RTHandle" worker; acknowledgements arrive on the
// receive thread. Progress callbacks run on the thread that reports them, outside any lock.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

#include "net/share/wake_signal.h"
#include "net/share/buffers.h"

namespace net {

class ReliableSender {
 public:
  using Clock = std::chrono::system_clock;
  // Writes one chunk frame straight to the socket.
  using WriteFrame = std::function<void(const Bytes& frame)>;
  using LogError = std::function<void(const std::string& text)>;

  // A transfer whose current chunk has gone out this often without an acknowledgement is
  // dropped together with every transfer behind it.
  static constexpr std::int32_t kMaxSends = 600;

  // Queues a new transfer (sendRTBuffers).
  void Queue(SendRTBuffer transfer);
  // Chunking worker: waits until a transfer is queued, `timeout` passes or a stop.
  void WaitForQueued(std::stop_token stop, std::chrono::milliseconds timeout);
  // Sending worker: waits until a transfer is appended or acknowledged, `timeout` passes or a
  // stop. Returns false on stop.
  bool WaitForChange(std::stop_token stop, std::chrono::milliseconds timeout) { return changed_.Wait(stop, timeout); }

  // Chunking pass: takes at most one queued transfer, cuts its data into chunks of 50000 bytes
  // and appends it to sendRTList. Throws when the call cannot be encoded.
  void ChunkPass();
  // Sending pass over the first transfer of sendRTList (see the .cpp). A chunk frame of 65507
  // bytes or more is not sent and "SendRT数据包太大!" goes to `logError`.
  void SendPass(Clock::time_point now, const WriteFrame& write, const LogError& logError);
  // An acknowledgement (index, complete) from the receiver, for the first transfer.
  void OnAcknowledge(std::int32_t index, bool complete);

  // Empties sendRTList (Close); queued transfers that were not cut yet stay.
  void ClearActive();
  [[nodiscard]] std::size_t ActiveCount() const;
  [[nodiscard]] std::size_t QueuedCount() const;

  [[nodiscard]] std::chrono::milliseconds ResendTime() const;
  void SetResendTime(std::chrono::milliseconds time);

 private:
  mutable std::mutex queueMutex_;
  std::condition_variable_any ready_;
  std::deque<SendRTBuffer> sendRTBuffers_;
  mutable std::mutex listMutex_;
  std::deque<std::shared_ptr<SendRTBuffer>> sendRTList_;
  std::chrono::milliseconds resendTime_{100};
  WakeSignal changed_;
};

}  // namespace net

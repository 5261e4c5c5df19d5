/*
 * Cuts outgoing transfers into chunks and repeats the current chunk until an acknowledgement moves
 * it on. Queue fills sendRTBuffers_, ChunkPass moves one transfer from there to sendRTList_, and
 * SendPass and OnAcknowledge both work on the front of that list. The two locks are never held
 * together here.
 */
#include "net/client/reliable_sender.h"

#include <algorithm>

#include "net/client/frame_writer.h"
#include "net/share/netconvert.h"

namespace net {

void ReliableSender::Queue(SendRTBuffer transfer) {
  {
    std::lock_guard lock(queueMutex_);
    sendRTBuffers_.push_back(std::move(transfer));
  }
  ready_.notify_one();
}

void ReliableSender::WaitForQueued(std::stop_token stop, std::chrono::milliseconds timeout) {
  std::unique_lock lock(queueMutex_);
  ready_.wait_for(lock, stop, timeout, [this] { return !sendRTBuffers_.empty(); });
}

void ReliableSender::ChunkPass() {
  SendRTBuffer transfer;
  {
    std::lock_guard lock(queueMutex_);
    if (sendRTBuffers_.empty()) return;
    transfer = std::move(sendRTBuffers_.front());
    sendRTBuffers_.pop_front();
  }
  // Runs on a local transfer with no lock held, so serializing doesn't block Queue or SendPass.
  Bytes data = transfer.kernel != 0 ? std::move(transfer.datas) : NetConvert::Serialize(transfer.func, transfer.pars);
  // The total in bytes, not the number of chunks.
  transfer.count = static_cast<std::int32_t>(data.size());
  // Data of two and a half times kRTChunkSize gives three chunks, the last one half full. Empty
  // data gives none, and SendPass then removes the transfer.
  for (std::size_t at = 0; at < data.size(); at += kRTChunkSize) {
    const std::size_t end = std::min(data.size(), at + kRTChunkSize);
    transfer.buffer.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                                 data.begin() + static_cast<std::ptrdiff_t>(end));
  }
  {
    std::lock_guard lock(listMutex_);
    sendRTList_.push_back(std::make_shared<SendRTBuffer>(std::move(transfer)));
  }
  changed_.Notify();
}

// 1. A first transfer without chunks (none, or completed) leaves the list.
// 2. Otherwise its chunk `index` goes out when its resend time has passed or it was not sent
//    yet (index >= pasIndex); then pasIndex = index + 1, time = now + resend time, sendNum + 1.
// 3. More than kMaxSends sends without an acknowledgement drop the whole list.
void ReliableSender::SendPass(Clock::time_point now, const WriteFrame& write, const LogError& logError) {
  Bytes frame;
  bool tooLarge = false;
  {
    std::lock_guard lock(listMutex_);
    if (sendRTList_.empty()) return;
    const auto& first = sendRTList_.front();
    if (!first || first->buffer.empty()) {
      sendRTList_.pop_front();
      return;
    }
    SendRTBuffer& t = *first;
    // After chunk 2 is sent pasIndex is 3, so chunk 2 waits for its resend time; an
    // acknowledgement asking for 3 makes index reach pasIndex, and chunk 3 goes out without
    // waiting.
    if (now > t.time || t.index >= t.pasIndex) {
      const auto& chunk = t.buffer[static_cast<std::size_t>(t.index)];
      const auto payload = BuildRTChunkPayload(t.kernel, t.index, t.count, t.progressData, chunk);
      tooLarge = payload.empty() || static_cast<std::int64_t>(payload.size()) + kFrameHeaderSize >= kUdpFrameLimit;
      if (!tooLarge) AppendFrame(frame, t.cmd, payload, FreshCheckIndex());
      // Updated for a frame that is too large as well, so its error is logged once per resend time
      // and the attempts still count towards kMaxSends.
      t.pasIndex = t.index + 1;
      t.time = now + resendTime_;
      ++t.sendNum;
    }
    if (t.sendNum > kMaxSends) sendRTList_.clear();
  }
  // Logging and writing happen after the lock is released, so neither holds up acknowledgements.
  if (tooLarge) {
    if (logError) logError("SendRT数据包太大!");
  } else if (!frame.empty() && write) {
    write(frame);
  }
}

void ReliableSender::OnAcknowledge(std::int32_t index, bool complete) {
  SendRTProgress progress;
  float percent = 0.0f;
  {
    std::lock_guard lock(listMutex_);
    if (sendRTList_.empty() || !sendRTList_.front()) return;
    SendRTBuffer& t = *sendRTList_.front();
    const auto chunks = static_cast<std::int32_t>(t.buffer.size());
    if (complete) {
      t.Release();
      percent = 100.0f;
    } else {
      // SendPass indexes the chunks with t.index unchecked; this test keeps it in range.
      if (index < 0 || index >= chunks) return;  // names no chunk of this transfer
      t.index = index;
      t.sendNum = 0;
      // The chunks before index have arrived: index 3 of 12 gives 25 percent.
      percent = static_cast<float>(static_cast<double>(index) / chunks * 100.0);
    }
    progress = t.progress;
  }
  changed_.Notify();
  // Called on a copy outside the lock, so the callback may use this sender again.
  if (progress) progress(percent, complete ? RTState::Complete : RTState::Sending);
}

void ReliableSender::ClearActive() {
  // Transfers still waiting in sendRTBuffers_ are kept.
  std::lock_guard lock(listMutex_);
  sendRTList_.clear();
}

std::size_t ReliableSender::ActiveCount() const {
  std::lock_guard lock(listMutex_);
  return sendRTList_.size();
}

std::size_t ReliableSender::QueuedCount() const {
  std::lock_guard lock(queueMutex_);
  return sendRTBuffers_.size();
}

std::chrono::milliseconds ReliableSender::ResendTime() const {
  std::lock_guard lock(listMutex_);
  return resendTime_;
}

void ReliableSender::SetResendTime(std::chrono::milliseconds time) {
  std::lock_guard lock(listMutex_);
  // Applies from the next send; a resend time already set on a transfer stays.
  resendTime_ = time;
}

}  // namespace net

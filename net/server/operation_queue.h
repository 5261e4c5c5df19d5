#pragma once
// OperationQueue: the operations a player or a scene collects between two sync passes, cut into
// an early batch once about 50000 payload bytes or 1000 operations are queued. Any thread; one
// lock guards the queue.

#include <cstdint>
#include <mutex>
#include <vector>

#include "net/share/operation.h"

namespace net::server {

class OperationQueue {
 public:
  // Queues `op`. When the bytes queued since the last pass (each operation's buffer + 10) are
  // above 49999, or 1000 operations wait already, the waiting ones first become an early batch
  // numbered `nextFrame`. The byte count is reset only by TakeAll.
  void Add(Operation op, std::int64_t nextFrame);
  // Everything queued, as batches in the order the operations were added: the early batches,
  // then the operations still waiting as one batch numbered `frame`. Resets the byte count.
  [[nodiscard]] std::vector<OperationList> TakeAll(std::int64_t frame);
  // Drops everything queued.
  void Clear();

  [[nodiscard]] std::int32_t operationCount() const;
  [[nodiscard]] std::size_t WaitingCount() const;

  static constexpr std::int32_t kBatchBytes = 49999;
  static constexpr std::size_t kBatchOperations = 1000;
  static constexpr std::int32_t kOperationOverhead = 10;

 private:
  mutable std::mutex mutex_;
  List<Operation> operations_;
  std::int32_t operationCount_ = 0;
  std::vector<OperationList> operationLists_;
};

}  // namespace net::server

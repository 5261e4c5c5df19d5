#pragma once
// OperationSync: the client's pending operations and the batches they form (operations,
// operationLists). AddOperation may be called from any thread; Tick runs on the sync worker.
// Lock order: operations before operationLists, everywhere.

#include <cstdint>
#include <mutex>
#include <vector>

#include "net/share/operation.h"

namespace net {

class OperationSync {
 public:
  // A batch is cut once the estimated bytes pass this, or this many operations are pending.
  static constexpr std::int32_t kMaxBytes = 49999;
  static constexpr std::size_t kMaxOperations = 1000;
  // Bytes counted per operation on top of its buffer.
  static constexpr std::int32_t kOperationOverhead = 20;

  // Adds one operation; first moves the pending ones into a batch of their own when the batch
  // is full (by estimated bytes, counting this one, or by count).
  void AddOperation(Operation opt);
  // One sync tick: advances operationFrame and returns the batches to send in order: the
  // pending operations as a batch of this tick first, then the overflow batches, oldest first.
  // Resets the byte estimate.
  [[nodiscard]] std::vector<OperationList> Tick();

  [[nodiscard]] std::int64_t operationFrame() const;
  [[nodiscard]] std::size_t PendingCount() const;
  [[nodiscard]] std::size_t BatchCount() const;
  void Clear();

 private:
  mutable std::mutex operationsMutex_;
  List<Operation> operations_;
  std::int32_t operationCount_ = 0;
  std::int64_t operationFrame_ = 0;
  mutable std::mutex listsMutex_;
  std::vector<OperationList> operationLists_;
};

}  // namespace net

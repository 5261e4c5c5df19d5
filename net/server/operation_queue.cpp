/*
 * Add fills an open list and moves it to the finished batches when a limit is hit. TakeAll drains
 * both, finished batches first, so operations keep their order. Each method holds the mutex
 * throughout.
 */
#include "net/server/operation_queue.h"

#include <limits>
#include <utility>

namespace net::server {

void OperationQueue::Add(Operation op, std::int64_t nextFrame) {
  const std::size_t size = op.buffer ? op.buffer->size() : 0;
  std::lock_guard lock(mutex_);
  // Summed in 64 bits and then capped, so the 32-bit count cannot wrap negative and disable the
  // byte limit.
  const std::int64_t count = std::int64_t{operationCount_} + static_cast<std::int64_t>(size) + kOperationOverhead;
  operationCount_ = static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
  // Tested before `op` joins, so the operation that crosses the limit opens the next batch: a
  // first one of 49990 bytes counts 50000 but just waits.
  if ((operationCount_ > kBatchBytes || operations_.size() >= kBatchOperations) && !operations_.empty()) {
    operationLists_.emplace_back(nextFrame, std::move(operations_));
    operations_ = {};
  }
  operations_.push_back(std::move(op));
}

std::vector<OperationList> OperationQueue::TakeAll(std::int64_t frame) {
  std::lock_guard lock(mutex_);
  std::vector<OperationList> batches = std::move(operationLists_);
  operationLists_ = {};
  if (!operations_.empty()) {
    batches.emplace_back(frame, std::move(operations_));
    operations_ = {};
  }
  operationCount_ = 0;
  return batches;
}

void OperationQueue::Clear() {
  std::lock_guard lock(mutex_);
  operations_ = {};
  operationLists_ = {};
  operationCount_ = 0;
}

std::int32_t OperationQueue::operationCount() const {
  std::lock_guard lock(mutex_);
  return operationCount_;
}

std::size_t OperationQueue::WaitingCount() const {
  std::lock_guard lock(mutex_);
  std::size_t n = operations_.size();
  for (const OperationList& list : operationLists_) n += list.operations.size();
  return n;
}

}  // namespace net::server

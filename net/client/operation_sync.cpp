/*
 * Collects operations into batches and hands them out once per tick. AddOperation fills
 * operations_ and moves it to operationLists_ when a limit is reached; Tick empties both. The byte
 * estimate and the frame number are shared under operationsMutex_.
 */
#include "net/client/operation_sync.h"

#include <limits>

namespace net {

void OperationSync::AddOperation(Operation opt) {
  std::lock_guard lock(operationsMutex_);
  const auto size = opt.buffer ? opt.buffer->size() : 0;
  // An operation with a 100-byte buffer adds 120, one without a buffer adds 20. The sum is 64-bit
  // so that it can't wrap before the next line clamps it.
  const std::int64_t sum = std::int64_t{operationCount_} + static_cast<std::int64_t>(size) + kOperationOverhead;
  operationCount_ = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
  const bool full = operationCount_ > kMaxBytes || operations_.size() >= kMaxOperations;
  if (full && !operations_.empty()) {  // an empty batch would go out as an empty frame
    // Tick increments operationFrame_ before use, so + 1 gives this batch the coming tick's
    // number: cut at frame 7, it carries 8, like the pending batch of that tick.
    OperationList batch(operationFrame_ + 1, std::move(operations_));
    operations_ = List<Operation>();
    std::lock_guard listsLock(listsMutex_);
    operationLists_.push_back(std::move(batch));
  }
  operations_.push_back(std::move(opt));
}

std::vector<OperationList> OperationSync::Tick() {
  std::vector<OperationList> out;
  std::lock_guard lock(operationsMutex_);
  ++operationFrame_;
  if (!operations_.empty()) {
    out.emplace_back(operationFrame_, std::move(operations_));
    operations_ = List<Operation>();
  }
  {
    std::lock_guard listsLock(listsMutex_);
    for (auto& batch : operationLists_) out.push_back(std::move(batch));
    operationLists_.clear();
  }
  operationCount_ = 0;
  return out;
}

std::int64_t OperationSync::operationFrame() const {
  std::lock_guard lock(operationsMutex_);
  return operationFrame_;
}

std::size_t OperationSync::PendingCount() const {
  std::lock_guard lock(operationsMutex_);
  return operations_.size();
}

std::size_t OperationSync::BatchCount() const {
  std::lock_guard lock(operationsMutex_);
  std::lock_guard listsLock(listsMutex_);
  return operationLists_.size();
}

void OperationSync::Clear() {
  std::lock_guard lock(operationsMutex_);
  std::lock_guard listsLock(listsMutex_);
  operations_.clear();
  operationLists_.clear();
  operationCount_ = 0;
}

}  // namespace net

/*
 * Turns calls into operations and sends them in batches. The AddOperation overloads end in
 * operationSync_, which SyncLoop drains after each wait, queueing one frame per batch.
 */
#include <exception>

#include "net/share/netconvert.h"
#include "net/share/type_registry.h"
#include "net/client/net_client_base.h"

namespace net {

void NetClientBase::AddOperation(const std::string& func, const Pars& pars) {
  AddOperation(NetCmd::CallRpc, func, pars);
}

void NetClientBase::AddOperation(std::uint8_t cmd, const std::string& func, const Pars& pars) {
  AddOperation(Operation(cmd, NetConvert::Serialize(func, pars)));
}

void NetClientBase::AddOperation(Operation opt) { operationSync_.AddOperation(std::move(opt)); }

void NetClientBase::AddOperations(const std::vector<Operation>& opts) {
  // Each element is copied, leaving the caller's vector intact, and added under its own lock, so
  // operations from other threads can land in between.
  for (const Operation& opt : opts) AddOperation(opt);
}

// "SendMessageHandle": every SyncFrequency, the batches of this tick go out as OperationSync
// call frames (empty name, the list as the only argument).
void NetClientBase::SyncLoop(std::stop_token stop) {
  if (!Connected()) return;
  while (Connected() && SleepFor(stop, std::chrono::milliseconds(SyncFrequency()))) {
    // Catching inside the loop keeps the worker running: a batch that throws is logged and the
    // next tick still happens.
    try {
      for (OperationList& batch : operationSync_.Tick()) QueueOperationBatch(std::move(batch));
    } catch (const std::exception& e) {
      LogError.Invoke(std::string("发送操作帧异常:") + e.what());
    }
  }
}

void NetClientBase::QueueOperationBatch(OperationList list) {
  QueueFrame(SendBuffer(NetCmd::OperationSync, std::string(), Pars{ToValue(list)}));
}

}  // namespace net

/*
 * Turns one received frame into its effect. ReceiveData checks the bounds, picks a route from the
 * command byte and hands the payload to that route's handler. Ordinary calls and, by default,
 * operation batches are only queued and dispatchWake_ is notified, so their handlers run later in
 * the pump, while thread calls run at once. Heartbeat answers and acknowledgements leave through
 * the send queue. A std::exception thrown on the way is logged and ends only that frame.
 */
#include <exception>

#include "net/share/netconvert.h"
#include "net/share/type_registry.h"
#include "net/client/net_client_base.h"

namespace net {

namespace {
constexpr const char* kRpcHint = "请在调试模式下, 在检视面板中查看已注册的远程方法!";

// Shared by the payloads that have the form of a call: calls, transfer acknowledgements and
// operation batches.
FuncData DecodeCall(std::span<const std::uint8_t> payload) {
  return NetConvert::Deserialize(payload, 0, static_cast<std::int64_t>(payload.size()));
}
}  // namespace

// Every frame clears the missed-heartbeat count; then it goes where its command says.
void NetClientBase::ReceiveData(std::uint8_t cmd, std::span<const std::uint8_t> buffer, std::int32_t index,
                                std::int32_t count) {
  resolveAmount.fetch_add(1);
  heart_.store(0);
  // Negative values are refused before the casts, which would turn -1 into a huge size_t. With a
  // 10-byte buffer, index 7 and count 3 pass, while count 4 makes 11 and the frame is dropped
  // without a log line, though already counted.
  if (index < 0 || count < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer.size())
    return;
  const auto payload = buffer.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  try {
    switch (ClientRouteOf(cmd)) {
      case FrameRoute::Call: {
        FuncData call = DecodeCall(payload);
        AddRpcBuffer(call.name, call.pars);
        break;
      }
      case FrameRoute::ThreadCall: {
        FuncData call = DecodeCall(payload);
        ThreadRpc(call.name, call.pars);
        break;
      }
      case FrameRoute::HeartbeatRequest: QueueFrame(SendBuffer(NetCmd::RevdHeartbeat, Bytes{})); break;
      // Clearing heart_ above was the whole effect of an answer.
      case FrameRoute::HeartbeatAnswer: break;
      // Only the pending state changes here, so the event is raised while GetConnectState keeps
      // its value.
      case FrameRoute::ExceededNumber: SetPendingState(ConnectState::ExceededNumber); break;
      case FrameRoute::BlockConnection: SetPendingState(ConnectState::BlockConnection); break;
      case FrameRoute::ReliableChunk: ReceiveReliable(cmd, payload); break;
      case FrameRoute::ReliableAck: ReceiveAcknowledge(payload); break;
      case FrameRoute::SwitchPort: ReceiveSwitchPort(payload); break;
      case FrameRoute::Identify: ReceiveIdentify(payload); break;
      case FrameRoute::OperationSync: ReceiveOperations(payload); break;
      case FrameRoute::Raw:
        // Subscribers get the whole buffer and must apply index and count themselves.
        if (OnRevdCustomBufferHandle.HasSubscribers()) OnRevdCustomBufferHandle.Invoke(cmd, buffer, index, count);
        break;
    }
  } catch (const std::exception& e) {
    LogHandle("接收异常:" + std::string(e.what()));
  }
}

void NetClientBase::ReceiveReliable(std::uint8_t cmd, std::span<const std::uint8_t> payload) {
  const auto chunk = ParseRTChunkPayload(payload);
  if (!chunk) {
    LogHandle("接收异常:可靠传输数据块不完整");
    return;
  }
  // A call that arrives by reliable transfer joins the same queue as a plain call frame, whereas
  // raw data goes to its subscribers directly, without the pump.
  ReliableReceiver::Handlers handlers;
  handlers.acknowledge = [this](std::int32_t i, bool complete, std::uint8_t c) { QueueAcknowledge(i, complete, c); };
  handlers.call = [this](FuncData call) { AddRpcBuffer(call.name, call.pars); };
  handlers.rawData = [this](const Bytes& data) {
    if (OnRevdRTDataBuffer.HasSubscribers()) OnRevdRTDataBuffer.Invoke(data);
  };
  rtReceiver_.ReliableTransport(cmd, chunk->header, chunk->progress, chunk->chunk, handlers);
}

// (index int32, complete bool, command byte) for the client's own outgoing transfer.
void NetClientBase::ReceiveAcknowledge(std::span<const std::uint8_t> payload) {
  const FuncData ack = DecodeCall(payload);
  // Index and completion flag are enough; the command byte that follows them is not read.
  if (ack.pars.size() < 2) {
    LogHandle("接收异常:可靠传输应答参数不足");
    return;
  }
  rtSender_.OnAcknowledge(static_cast<std::int32_t>(ack.pars[0].AsInteger()), ack.pars[1].AsBool());
}

void NetClientBase::ReceiveSwitchPort(std::span<const std::uint8_t> payload) {
  const auto port = ParseSwitchPortPayload(payload);
  if (!port) {
    LogHandle("接收异常:切换端口数据无效");
    return;
  }
  // The flag is cleared and the socket dropped first, because Connect starts no attempt while
  // either shows an existing connection. The port is stored before Connect, which takes its target
  // from Port().
  SetConnected(false);
  DropSocket();
  SetPort(*port);
  Connect();
}

void NetClientBase::ReceiveIdentify(std::span<const std::uint8_t> payload) {
  const auto id = ParseIdentifyPayload(payload);
  if (!id) {
    LogHandle("接收异常:身份标识数据无效");
    return;
  }
  {
    // Identify() copies this string under the same lock, which is released before the answer is
    // queued.
    std::lock_guard lock(textMutex_);
    identify_ = *id;
  }
  QueueAcknowledge(1, true, NetCmd::Identify);
}

void NetClientBase::ReceiveOperations(std::span<const std::uint8_t> payload) {
  const FuncData call = DecodeCall(payload);
  OperationList list;
  // The conversion is tried even when the batch will be queued, so an unusable frame is refused
  // now and not in the pump.
  if (call.pars.empty() || !FromValue(call.pars[0], list)) {
    LogHandle("接收异常:操作帧不是OperationList");
    return;
  }
  if (OperationSyncInMainThread()) {
    EventHandle handle;
    handle.obj = call.pars[0];
    // The event keeps the original Value and converts it again when it runs. Subscribers are
    // looked up at that moment, so one added after the frame arrived still gets the batch.
    handle.action = [this](const Value& value) {
      OperationList batch;
      if (FromValue(value, batch) && OnOperationSync.HasSubscribers()) OnOperationSync.Invoke(batch);
    };
    events_.Push(std::move(handle));
    dispatchWake_.Notify();
  } else if (OnOperationSync.HasSubscribers()) {
    OnOperationSync.Invoke(list);
  }
}

void NetClientBase::QueueAcknowledge(std::int32_t index, bool complete, std::uint8_t cmd) {
  // The arguments are positional: ReceiveAcknowledge reads the same layout, index first and flag
  // second.
  QueueFrame(SendBuffer(NetCmd::ReliableCallback, std::string(), Pars{Value(index), Value(complete), Value(cmd)}));
}

// Queues one RevdBuffer per main-table handler of `func`, in registration order.
void NetClientBase::AddRpcBuffer(const std::optional<std::string>& func, const Pars& pars) {
  const std::string name = func.value_or(std::string());
  const auto handlers = rpcs_.FindRpcs(name);
  if (handlers.empty()) {
    LogHandle("Rpcs里面没有" + name + "的远程方法被注册!" + kRpcHint);
    return;
  }
  for (const NetDelegate& d : handlers) {
    RevdBuffer entry;
    entry.name = d.Name;
    entry.target = d.target;
    entry.hasTarget = true;
    // The delegate is captured by value because `handlers` is gone when the pump runs the entry. A
    // failed result is turned into an exception, the form in which the pump expects failures.
    entry.method = [d](const std::vector<Value>& p) {
      const RpcResult r = d.Invoke(p);
      if (!r.ok) throw std::runtime_error(r.error);
    };
    // Copied per handler, so two handlers of one name get separate argument lists.
    entry.pars = pars;
    revdBuffers_.Push(std::move(entry));
  }
  dispatchWake_.Notify();
}

// Runs the thread-table handlers of `func` now, each in turn; a failing one is logged.
void NetClientBase::ThreadRpc(const std::optional<std::string>& func, const Pars& pars) {
  const std::string name = func.value_or(std::string());
  const auto handlers = rpcs_.FindThreadRpcs(name);
  if (handlers.empty()) {
    LogHandle("TRpcs里面没有" + name + "的远程方法被注册!" + kRpcHint);
    return;
  }
  // Handlers run on the calling thread, so a slow one holds up ReceiveData until it returns.
  for (const NetDelegate& d : handlers) {
    if (LogRpc.HasSubscribers()) LogRpc.Invoke("[" + LogStampNow() + "] RPC:" + d.Name);
    const RpcResult r = d.Invoke(pars);
    if (!r.ok) LogCallFailure(d.Name, d.Name, &pars, r.error);
  }
}

}  // namespace net

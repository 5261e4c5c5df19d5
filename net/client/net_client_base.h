#pragma once
// The network client: one NetClientBase per connection to the game's server. It connects over
// UDP (TcpClient: TCP), runs its named workers (send, receive, traffic counters, call sweep,
// heartbeat, reliable transfer, operation sync, and the dispatch worker without a main loop),
// queues every send, and hands received calls and state events to the thread that runs Pump.
//
// Threads: every public function may be called from any thread. Received calls and the state
// events run on the thread that calls Pump (UseMainThread) or on the "UpdateHandle" worker.
// Network failures are logged through the log hooks and never thrown to the caller.
// Create clients with std::make_shared (Instance and the components hold them weakly). Every
// concrete subclass calls Shutdown() in its destructor, so no worker runs into a half-destroyed
// object.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <system_error>
#include <vector>

#include "net/client/client_socket.h"
#include "net/client/i_net_client.h"
#include "net/client/i_send_handle.h"
#include "net/client/locked_list.h"
#include "net/client/operation_sync.h"
#include "net/client/reliable_receiver.h"
#include "net/client/reliable_sender.h"
#include "net/client/send_queue.h"
#include "net/share/wake_signal.h"
#include "net/client/worker_threads.h"
#include "net/share/buffers.h"
#include "net/share/ndebug.h"
#include "net/share/net_cmd.h"
#include "net/share/operation.h"
#include "net/share/rpc.h"

namespace net {

namespace detail {
class IoRunner;
}

// The background task of one connect attempt: its value is the outcome. Invalid (valid() is
// false) when no attempt was started.
using ConnectTask = std::shared_future<bool>;
using ConnectCallback = std::function<void(bool connected)>;

class NetClientBase : public INetClient, public ISendHandle, public std::enable_shared_from_this<NetClientBase> {
 public:
  static constexpr std::int32_t kDefaultPort = 666;
  static constexpr const char* kDefaultHost = "127.0.0.1";

  NetClientBase();
  explicit NetClientBase(bool useMainThread);
  // Stops every worker and closes the socket (no QuitGame frame: call Close for that).
  ~NetClientBase() override;
  NetClientBase(const NetClientBase&) = delete;
  NetClientBase& operator=(const NetClientBase&) = delete;

  // The process-wide current client (the first that called Connect); empty when there is none
  // or it was destroyed.
  [[nodiscard]] static std::shared_ptr<NetClientBase> Instance();
  static void SetInstance(const std::shared_ptr<NetClientBase>& client);

  // ---- connection (connect.cpp, close.cpp) ----

  // Connects to host():port(). The outcome is reported through the state events only.
  ConnectTask Connect();
  ConnectTask Connect(ConnectCallback result);
  // Stores `host` and `port` and starts one attempt; `result` gets the outcome (on the
  // event-loop thread). Returns an invalid task and reports at once when no attempt starts:
  // true when connected already, false when a socket exists that is no longer connected (it is
  // dropped and the workers stopped).
  virtual ConnectTask Connect(const std::string& host, std::int32_t port, ConnectCallback result);
  // One connect attempt without state bookkeeping; `result` gets the outcome. A host that does
  // not resolve reports false at once; an attempt that succeeds after Close reports false.
  virtual ConnectTask ConnectResult(const std::string& host, std::int32_t port, ConnectCallback result);
  // Sends one QuitGame frame (UDP, when a socket exists and the client is not closed already),
  // stops every worker, closes the socket and drops the reliable transfers. Idempotent.
  virtual void Close();
  // Sets the Disconnect state and disconnects the socket (it is closed; reuseSocket is kept for
  // the callers' sake).
  void Disconnect(bool reuseSocket);
  // Looks for a server on the local network: one-byte datagrams (value 5) every second to
  // BroadcastAddress():port until a datagram arrives or ConnectTimeout passes; `result` gets
  // (found, "address:port").
  void Broadcast(std::function<void(bool found, const std::string& address)> result);
  void Broadcast(std::int32_t port, std::function<void(bool found, const std::string& address)> result);

  // ---- workers (workers.cpp, heartbeat.cpp) ----

  // Sets Connected and starts the workers that are not alive.
  void StartupThread();
  // Starts `start` on a worker named `threadKey` unless one of that name is alive.
  bool StartThread(const std::string& threadKey, WorkerThreads::Body start);
  void AbortedThread(const std::string& threadKey);
  void AbortedThread();
  void StartHeartHandle();
  // One reconnection attempt on host():port(); blocks until it is over (or a stop).
  virtual void Reconnection(std::int32_t maxFrequency);

  // ---- sending (the operations of ISendHandle; send.cpp, reliable_send.cpp) ----

  // Queues one frame. Returns false (logged, nothing queued) when the send queue is full.
  bool QueueFrame(SendBuffer buffer);
  // Queues one reliable transfer (sendRTBuffers).
  void QueueTransfer(SendRTBuffer transfer);

  // ---- operations (operations.cpp) ----

  void AddOperation(const std::string& func, const Pars& pars);
  void AddOperation(std::uint8_t cmd, const std::string& func, const Pars& pars);
  void AddOperation(Operation opt);
  void AddOperations(const std::vector<Operation>& opts);

  // ---- receiving and dispatch (receive.cpp, dispatch.cpp, pump.cpp) ----

  // The dispatch pump: runs the calls queued so far, then the operation batches, then raises
  // the pending state event. Handler failures are logged, never thrown.
  void Pump();
  // Runs one received call (the base runs its Invoke). Throws what the handler throws.
  virtual void OnInvokeRpc(const RevdBuffer& rpc);
  // Resolves buffer[index .. count) into frames (UDP: exactly one frame per datagram, else the
  // datagram is dropped).
  virtual void ResolveBuffer(std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count);
  // Raises OnRevdBufferHandle when it has a subscriber.
  void RevdBufferHandle(std::uint8_t cmd, std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count);
  // Arms the next receive while Connected.
  virtual void ReceiveHandle();
  // The frame dispatcher by command (subscribed to OnRevdBufferHandle by the constructor).
  void ReceiveData(std::uint8_t cmd, std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count);
  // Queues the handlers of `func` for the pump (logs when there is none).
  void AddRpcBuffer(const std::optional<std::string>& func, const Pars& pars);
  // Runs the thread-table handlers of `func` at once (logs when there is none).
  void ThreadRpc(const std::optional<std::string>& func, const Pars& pars);

  // ---- remote procedures ----

  // Registers the marked functions of `target` (Rpcs, or TRpcs for ThreadRpc). Returns the
  // number of handlers added (0 when `append` is false and the owner is registered already).
  template <class T>
  std::size_t AddRpcHandle(const std::shared_ptr<T>& target, bool append = false) {
    return rpcs_.AddRpcHandle(target, append);
  }
  template <class T>
  void RemoveRpc(const std::shared_ptr<T>& target) {
    rpcs_.RemoveRpc(target);
  }
  [[nodiscard]] RpcRegistry& Rpcs() { return rpcs_; }

  // ---- log hooks ----

  // Passes "[stamp] msg" to the Log subscribers, if any.
  void LogHandle(const std::string& msg);
  void BindLogHandle(IDebugHandle* debug);
  void BindNetworkHandle(INetworkHandle* network);

  // ---- state and settings (any thread) ----

  [[nodiscard]] ConnectState GetConnectState() const { return connectState_.load(); }
  [[nodiscard]] ConnectState PendingState() const { return pendingState_.load(); }
  [[nodiscard]] bool Connected() const { return connected_.load(); }
  [[nodiscard]] bool OpenClient() const { return openClient_.load(); }
  [[nodiscard]] bool UseMainThread() const { return useMainThread_.load(); }
  void SetUseMainThread(bool value) { useMainThread_.store(value); }
  [[nodiscard]] std::string Host() const;
  void SetHost(const std::string& host);
  [[nodiscard]] std::int32_t Port() const { return port_.load(); }
  void SetPort(std::int32_t port) { port_.store(port); }
  [[nodiscard]] std::string Identify() const;
  [[nodiscard]] std::int32_t currFrequency() const { return currFrequency_.load(); }
  [[nodiscard]] std::int32_t heart() const { return heart_.load(); }
  [[nodiscard]] bool HasSocket() const;

  // Heartbeat period [5000 ms].
  [[nodiscard]] std::int32_t HeartTime() const { return heartTime_.load(); }
  void SetHeartTime(std::int32_t ms) { heartTime_.store(ms); }
  // Reconnection attempts before the client closes [10].
  [[nodiscard]] std::int32_t MaxReconnect() const { return maxReconnect_.load(); }
  void SetMaxReconnect(std::int32_t attempts) { maxReconnect_.store(attempts); }
  // How long a connect attempt (and a broadcast search) waits for an answer [5000 ms].
  [[nodiscard]] std::int32_t ConnectTimeout() const { return connectTimeout_.load(); }
  void SetConnectTimeout(std::int32_t ms) { connectTimeout_.store(ms); }
  // Close's pause between stopping the loops and stopping the workers [1000 ms].
  [[nodiscard]] std::int32_t CloseWaitTime() const { return closeWaitTime_.load(); }
  void SetCloseWaitTime(std::int32_t ms) { closeWaitTime_.store(ms); }
  // Operation sync period [50 ms] and where batches are delivered [main thread].
  [[nodiscard]] std::int32_t SyncFrequency() const { return syncFrequency_.load(); }
  void SetSyncFrequency(std::int32_t ms) { syncFrequency_.store(ms); }
  [[nodiscard]] bool OperationSyncInMainThread() const { return operationSyncInMainThread_.load(); }
  void SetOperationSyncInMainThread(bool value) { operationSyncInMainThread_.store(value); }
  // Where Broadcast sends [255.255.255.255].
  [[nodiscard]] std::string BroadcastAddress() const;
  void SetBroadcastAddress(const std::string& address);
  // Reliable transfer: resend time of an unacknowledged chunk [100 ms].
  void SetResendTime(std::chrono::milliseconds time) { rtSender_.SetResendTime(time); }
  // Send queue bound [SendQueue::kDefaultLimit frames].
  void SetSendQueueLimit(std::size_t frames) { sendBuffers_.SetLimit(frames); }

  [[nodiscard]] std::size_t QueuedSendCount() const { return sendBuffers_.Count(); }
  [[nodiscard]] std::size_t QueuedCallCount() const { return revdBuffers_.Count(); }
  [[nodiscard]] std::vector<std::string> AliveWorkers() const { return threads_.AliveNames(); }
  [[nodiscard]] const ReliableSender& RTSender() const { return rtSender_; }
  [[nodiscard]] const ReliableReceiver& RTReceiver() const { return rtReceiver_; }
  [[nodiscard]] const OperationSync& Operations() const { return operationSync_; }

  // The frame header length.
  static constexpr std::int32_t frame = kFrameHeaderSize;

 protected:
  void QueueSend(SendBuffer buffer) override { QueueFrame(std::move(buffer)); }
  void QueueReliable(SendRTBuffer transfer) override { QueueTransfer(std::move(transfer)); }
  // Sets both state fields (the event is raised by the next Pump).
  void SetState(ConnectState state);
  // Sets only the pending state (ExceededNumber, BlockConnection).
  void SetPendingState(ConnectState state) {
    pendingState_.store(state);
    dispatchWake_.Notify();
  }
  void SetConnected(bool value) { connected_.store(value); }
  // Raises the event of the pending state and clears it.
  void StateHandle();

  // The send worker's pass: at most one frame (UDP: refused at 65507 bytes or more). Throws
  // std::system_error for a socket error.
  virtual void SendHandle(std::vector<std::uint8_t>& stream);
  // Takes one queued frame, writes it into `stream`, counts it and sends it; a frame of
  // `limit` bytes or more (0: no limit) is refused with its log line.
  void SendOneFrame(std::vector<std::uint8_t>& stream, std::size_t limit);
  // The heartbeat worker's loop.
  virtual void HeartHandle(std::stop_token stop);
  // A failed receive or resolve: socket errors mark the connection lost.
  void ReceiveException(const std::error_code& socketError, const std::string& failure);
  // Logs a frame that was dropped as malformed.
  void LogDroppedFrame(FrameError error);
  // Marks the connection lost after a socket error ("连接中断！").
  void OnSocketLost();

  [[nodiscard]] std::shared_ptr<ClientSocket> Socket() const;
  // Makes `socket` the client's socket, closing the one it replaces.
  void SetSocket(std::shared_ptr<ClientSocket> socket);
  // Closes and drops the socket when it is `expected` (any when empty).
  void DropSocket(const std::shared_ptr<ClientSocket>& expected = nullptr);
  [[nodiscard]] detail::IoRunner& Io();
  // Stops workers, io loop and socket (for destructors of subclasses that replace operations
  // the workers call). Idempotent.
  void Shutdown();

  // Close's shared steps after the protocol-specific first one.
  void CloseCommon(bool stopAllWorkers, bool writeLog);
  void DrainSendQueue();
  // Counts a frame handed to the socket.
  void CountSent(std::size_t bytes);
  // Writes bytes straight to the socket; a socket error marks the connection lost.
  void WriteRaw(const Bytes& frame);

  SendQueue sendBuffers_;
  std::mutex sendPass_;  // held by the send worker from taking a frame until it is sent
  LockedList<RevdBuffer> revdBuffers_;
  LockedList<EventHandle> events_;
  RpcRegistry rpcs_;
  ReliableSender rtSender_;
  ReliableReceiver rtReceiver_;
  OperationSync operationSync_;

 private:
  void Init();
  void ClaimInstance();
  void OnConnected(bool result);
  void ApplyReconnectionOutcome(bool success, std::int32_t maxFrequency);
  void SendLoop(std::stop_token stop);
  void NetworkFlowHandle(std::stop_token stop);
  void SyncLoop(std::stop_token stop);
  void ChunkLoop(std::stop_token stop);
  void RTLoop(std::stop_token stop);
  void UpdateLoop(std::stop_token stop);
  void QueueAcknowledge(std::int32_t index, bool complete, std::uint8_t cmd);
  void QueueOperationBatch(OperationList list);
  void OnReceived(const std::shared_ptr<ClientSocket>& socket, const std::shared_ptr<std::vector<std::uint8_t>>& buffer,
                  const std::error_code& error, std::size_t n);
  void ReceiveReliable(std::uint8_t cmd, std::span<const std::uint8_t> payload);
  void ReceiveAcknowledge(std::span<const std::uint8_t> payload);
  void ReceiveSwitchPort(std::span<const std::uint8_t> payload);
  void ReceiveIdentify(std::span<const std::uint8_t> payload);
  void ReceiveOperations(std::span<const std::uint8_t> payload);
  void LogCallFailure(const std::string& description, const std::string& target, const Pars* pars,
                      const std::string& failure);

  std::unique_ptr<detail::IoRunner> io_;  // first: outlives every socket and completion
  WorkerThreads threads_;
  WakeSignal dispatchWake_;  // calls, batches or a state for the dispatch worker

  mutable std::mutex socketMutex_;
  std::shared_ptr<ClientSocket> client_;
  mutable std::mutex textMutex_;
  std::string host_ = kDefaultHost;
  std::string identify_;
  std::string broadcastAddress_ = "255.255.255.255";

  std::atomic<std::int32_t> port_{kDefaultPort};
  std::atomic<ConnectState> connectState_{ConnectState::None};
  std::atomic<ConnectState> pendingState_{ConnectState::None};
  std::atomic<bool> connected_{false};
  std::atomic<bool> useMainThread_{false};
  std::atomic<bool> openClient_{false};
  std::atomic<bool> operationSyncInMainThread_{true};
  std::atomic<std::int32_t> currFrequency_{0};
  std::atomic<std::int32_t> heart_{0};
  std::atomic<std::int32_t> heartTime_{5000};
  std::atomic<std::int32_t> maxReconnect_{10};
  std::atomic<std::int32_t> connectTimeout_{5000};
  std::atomic<std::int32_t> closeWaitTime_{1000};
  std::atomic<std::int32_t> syncFrequency_{50};
  std::atomic<std::uint64_t> connectAttempt_{0};  // the Connect whose outcome sets the state

 public:
  // Traffic counters of the current second.
  std::atomic<std::int32_t> sendCount{0};      // bytes sent
  std::atomic<std::int32_t> sendAmount{0};     // frames sent
  std::atomic<std::int32_t> resolveAmount{0};  // frames resolved
  std::atomic<std::int32_t> receiveAmount{0};  // reads completed
  std::atomic<std::int32_t> receiveCount{0};   // bytes read

 private:
  std::vector<std::pair<NDebug::LogEvent*, SubscriptionId>> ndebugSubscriptions_;
};

}  // namespace net

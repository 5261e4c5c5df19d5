/*
 * Covers the client's construction and teardown, the process-wide current client, and locked
 * access to its texts and socket. Init subscribes ReceiveData to OnRevdBufferHandle, which is how
 * received frames reach the dispatcher. State changes are only stored here and the dispatch worker
 * is woken; the pump raises the events.
 */
#include "net/client/net_client_base.h"

#include "net/client/detail/io_runner.h"

namespace net {

namespace {
// Function-local statics are built on first use, so a client created during static initialization
// of another source file finds them ready.
std::mutex& InstanceMutex() {
  static std::mutex mutex;
  return mutex;
}
std::weak_ptr<NetClientBase>& InstanceSlot() {
  static std::weak_ptr<NetClientBase> slot;
  return slot;
}
}  // namespace

NetClientBase::NetClientBase() { Init(); }

NetClientBase::NetClientBase(bool useMainThread) {
  useMainThread_.store(useMainThread);
  Init();
}

void NetClientBase::Init() {
  io_ = std::make_unique<detail::IoRunner>();
  // The event is a member of this same object and is destroyed with it, so the captured pointer
  // needs no unsubscribe.
  OnRevdBufferHandle.Subscribe([this](std::uint8_t cmd, std::span<const std::uint8_t> buffer, std::int32_t index,
                                      std::int32_t count) { ReceiveData(cmd, buffer, index, count); });
}

NetClientBase::~NetClientBase() {
  Shutdown();
  // The NDebug events live outside the client and their handlers capture this, so they must be
  // removed before the object goes.
  for (auto& [event, id] : ndebugSubscriptions_) event->Unsubscribe(id);
}

std::shared_ptr<NetClientBase> NetClientBase::Instance() {
  std::lock_guard lock(InstanceMutex());
  return InstanceSlot().lock();
}

void NetClientBase::SetInstance(const std::shared_ptr<NetClientBase>& client) {
  std::lock_guard lock(InstanceMutex());
  InstanceSlot() = client;
}

void NetClientBase::ClaimInstance() {
  // For a client that no shared_ptr owns this is empty, where shared_from_this would throw, and
  // the slot stays free for the next client.
  const auto self = weak_from_this();
  std::lock_guard lock(InstanceMutex());
  // Check and store share one lock, so two clients connecting together cannot both claim the slot.
  if (InstanceSlot().expired()) InstanceSlot() = self;
}

std::string NetClientBase::Host() const {
  std::lock_guard lock(textMutex_);
  return host_;
}

void NetClientBase::SetHost(const std::string& host) {
  std::lock_guard lock(textMutex_);
  host_ = host;
}

std::string NetClientBase::Identify() const {
  std::lock_guard lock(textMutex_);
  return identify_;
}

std::string NetClientBase::BroadcastAddress() const {
  std::lock_guard lock(textMutex_);
  return broadcastAddress_;
}

void NetClientBase::SetBroadcastAddress(const std::string& address) {
  std::lock_guard lock(textMutex_);
  broadcastAddress_ = address;
}

bool NetClientBase::HasSocket() const { return Socket() != nullptr; }

std::shared_ptr<ClientSocket> NetClientBase::Socket() const {
  // The returned copy keeps the socket object alive even if another thread replaces it meanwhile.
  std::lock_guard lock(socketMutex_);
  return client_;
}

void NetClientBase::SetSocket(std::shared_ptr<ClientSocket> socket) {
  std::shared_ptr<ClientSocket> old;
  {
    std::lock_guard lock(socketMutex_);
    // Swapped under the lock and closed after it, so other threads can already get the new socket
    // while the old one closes.
    old = std::exchange(client_, std::move(socket));
  }
  if (old) old->Close();
}

void NetClientBase::DropSocket(const std::shared_ptr<ClientSocket>& expected) {
  std::shared_ptr<ClientSocket> old;
  {
    std::lock_guard lock(socketMutex_);
    // A caller may hold an outdated socket: if it expects A but client_ is already B, A is closed
    // and B stays in use.
    if (expected && client_ != expected) {
      expected->Close();
      return;
    }
    old = std::move(client_);
    client_.reset();
  }
  if (old) old->Close();
}

detail::IoRunner& NetClientBase::Io() { return *io_; }

void NetClientBase::SetState(ConnectState state) {
  // connectState_ is stored before pendingState_, so a handler the pump runs for this state
  // already reads it from GetConnectState. The wake comes last, when both are in place.
  connectState_.store(state);
  pendingState_.store(state);
  dispatchWake_.Notify();
}

void NetClientBase::LogHandle(const std::string& msg) {
  if (Log.HasSubscribers()) Log.Invoke(LogLine(msg));
}

void NetClientBase::BindLogHandle(IDebugHandle* debug) {
  // A null debug skips only these three; the NDebug forwarding below is set up regardless. The raw
  // pointer is captured, so the object must outlive its use by the events.
  if (debug) {
    Log.Subscribe([debug](const std::string& m) { debug->Log(m); });
    LogError.Subscribe([debug](const std::string& m) { debug->LogError(m); });
    LogRpc.Subscribe([debug](const std::string& m) { debug->LogRpc(m); });
  }
  auto& log = NDebug::LogHandle();
  auto& error = NDebug::LogErrorHandle();
  // The id is kept beside its event for the destructor. Text is forwarded as it comes, without the
  // LogLine formatting that LogHandle applies.
  ndebugSubscriptions_.emplace_back(&log, log.Subscribe([this](const std::string& m) { Log.Invoke(m); }));
  ndebugSubscriptions_.emplace_back(&error, error.Subscribe([this](const std::string& m) { LogError.Invoke(m); }));
}

void NetClientBase::BindNetworkHandle(INetworkHandle* network) {
  if (!network) return;
  OnConnectedHandle.Subscribe([network] { network->OnConnected(); });
  OnConnectFailedHandle.Subscribe([network] { network->OnConnectFailed(); });
  OnConnectLostHandle.Subscribe([network] { network->OnConnectLost(); });
  OnDisconnectHandle.Subscribe([network] { network->OnDisconnect(); });
  OnReconnectHandle.Subscribe([network] { network->OnReconnect(); });
  OnTryToConnectHandle.Subscribe([network] { network->OnTryToConnect(); });
  OnCloseConnectHandle.Subscribe([network] { network->OnCloseConnect(); });
  // INetworkHandle has no counterpart for OnExceededNumberHandle, so that event needs a
  // subscription of its own.
  OnBlockConnectionHandle.Subscribe([network] { network->OnBlockConnection(); });
}

}  // namespace net

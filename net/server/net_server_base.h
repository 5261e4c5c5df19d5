#pragma once
// NetServerBase: the core of the server half. It owns the UDP socket and the named workers,
// decides which endpoints become players, checks and dispatches every frame, sends in every
// form the protocol knows, keeps players' reliable transfers and operation queues, and holds
// the scenes. The application derives its server from UdpServer (or TcpServer) and overrides
// the hooks. Start and Close come from the application's thread; everything else may run on
// any thread (the receive thread, the workers, the application).
//
// Player records are std::shared_ptr<Player>; the maps tolerate additions and removals while
// walked (see ConcurrentMap). Own remote procedures of a derived server are registered by
// overriding AddOwnRpcs: `void AddOwnRpcs() override { this->AddRpcHandle(this->Self(this), true); }`.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/server/concurrent_map.h"
#include "net/server/endpoint_key.h"
#include "net/server/net_player.h"
#include "net/server/net_scene.h"
#include "net/server/player_value.h"
#include "net/server/send_pool.h"
#include "net/server/server_send_handle.h"
#include "net/server/server_texts.h"
#include "net/server/server_workers.h"
#include "net/server/udp_socket.h"
#include "net/share/wake_signal.h"
#include "net/share/buffers.h"
#include "net/share/call_payload.h"
#include "net/share/frame.h"
#include "net/share/maths/random.h"
#include "net/share/ndebug.h"
#include "net/share/net_cmd.h"
#include "net/share/net_event.h"
#include "net/share/netconvert.h"
#include "net/share/operation.h"
#include "net/share/rpc.h"
#include "net/share/utf16.h"

namespace net::server {

// Raised when Start is called on a running server or the port cannot be bound.
class ServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class Player, class Scene>
class NetServerBase : public IServerSendHandle<Player> {
  static_assert(std::is_base_of_v<NetPlayer, Player>, "Player derives from NetPlayer");
  static_assert(std::is_base_of_v<NetScene<Player>, Scene>, "Scene derives from NetScene<Player>");

 public:
  using PlayerPtr = std::shared_ptr<Player>;
  using ScenePtr = std::shared_ptr<Scene>;
  using PlayerList = std::vector<PlayerPtr>;
  using ClientMap = ConcurrentMap<EndPoint, Player, EndPointHash>;
  using PlayerMap = ConcurrentMap<std::string, Player>;
  using SceneMap = ConcurrentMap<std::string, Scene>;
  using BufferEvent = Event<PlayerPtr, std::uint8_t, std::span<const std::uint8_t>, std::int32_t, std::int32_t>;
  using ExitSceneCall = std::function<void(const ScenePtr&)>;

  NetServerBase() = default;
  virtual ~NetServerBase() {
    Close();
    NetServerBase* self = this;
    instance_.compare_exchange_strong(self, nullptr);
  }
  NetServerBase(const NetServerBase&) = delete;
  NetServerBase& operator=(const NetServerBase&) = delete;

  // ---- lifecycle ----
  // Brings the server up on a UDP port (0 picks a free one; Port then tells which). Throws
  // ServerError "服务器已经运行，…" when running already, or when the port cannot be bound.
  virtual void Start(std::int32_t port);
  void Run(std::int32_t port) { Start(port); }
  // Stops every worker and closes the socket; players are not told and the maps keep their
  // entries. The server can be started again.
  virtual void Close();

  // The first server of this type pair that was started and is still open; nullptr otherwise.
  static NetServerBase* Instance() { return instance_.load(); }

  // ---- maps ----
  ClientMap Clients;    // admitted players by endpoint
  PlayerMap Players;    // admitted players by identifier
  ClientMap UnClients;  // endpoints that sent frames but are not admitted
  SceneMap Scenes;      // scenes by name

  [[nodiscard]] std::int32_t OnlinePlayers() const { return static_cast<std::int32_t>(Clients.Count()); }
  [[nodiscard]] PlayerList GetClients() const { return Clients.Values(); }
  template <class P, class S>
  [[nodiscard]] static std::vector<std::shared_ptr<P>> GetClients(const NetServerBase<P, S>& server) {
    return server.GetClients();
  }
  [[nodiscard]] std::vector<ScenePtr> GetScenes() const { return Scenes.Values(); }
  [[nodiscard]] PlayerPtr operator[](const EndPoint& remotePoint) const { return Clients.Get(remotePoint); }
  [[nodiscard]] ScenePtr operator[](const std::string& sceneID) const { return Scenes.Get(sceneID); }
  // The names of the running workers, in start order.
  [[nodiscard]] std::vector<std::string> threads() const { return workers_.Names(); }
  [[nodiscard]] bool IsRunning() const { return running_.load(); }

  // ---- settings and counters (set the settings before Start) ----
  std::atomic<std::int32_t> Port{0};
  std::atomic<bool> IsRunServer{true};
  std::atomic<std::int32_t> SyncFrequency{50};                 // ms between operation-sync passes
  std::atomic<std::int32_t> LineUp{1000};                      // most unknown clients held at once
  std::atomic<std::int32_t> OnlineLimit{2000};                 // most players at once
  std::atomic<std::int32_t> HeartTime{5000};                   // ms between heartbeat ticks
  std::atomic<std::int64_t> UnClientTimeoutMs{5 * 60 * 1000};  // how long an unknown client may wait
  std::atomic<std::int32_t> RTReceiveLimit{16 * 1024 * 1024};  // largest reliable transfer taken from a player
  std::atomic<std::int32_t> RTResendMs{100};                   // an unacknowledged chunk goes again after this
  static constexpr std::int32_t kRTSendLimit = 600;            // sends without acknowledgement before giving up
  std::atomic<std::int32_t> MulticastThreads{4};               // size of the multicast pool
  std::atomic<std::int32_t> exceededNumber{0};
  std::atomic<std::int32_t> blockConnection{0};
  std::string DefaultScene = kDefaultSceneName;  // written only by Start
  std::atomic<std::int32_t> sendCount{0}, sendAmount{0}, resolveAmount{0}, receiveAmount{0}, receiveCount{0};
  static constexpr std::int32_t frame = kFrameHeaderSize;
  std::atomic<std::int64_t> operationFrame{0};

  // ---- events (application subscribers are raised beside the built-in hooks) ----
  Event<> OnStartingHandle;
  Event<> OnStartupCompletedHandle;
  Event<PlayerPtr> OnHasConnectHandle;
  Event<PlayerPtr> OnAddClientHandle;
  BufferEvent OnRevdBufferHandle;
  BufferEvent OnRevdCustomBufferHandle;
  Event<PlayerPtr, const Bytes&> OnRevdRTBufferHandle;
  Event<PlayerPtr> OnRemoveClientEvent;
  Event<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t> OnNetworkDataTraffic;
  Event<PlayerPtr, const OperationList&> OnOperationSyncHandle;
  // Receives every line of the framework log while running (set before Start).
  std::function<void(const std::string&)> Log;
  // Procedures whose arguments the failure log leaves out, as passwords travel in them (set
  // before Start).
  std::vector<std::string> SecretArgumentRpcs;

  // ---- overridable hooks ----
  // The player to admit for a request from an unknown endpoint, or nullptr: `unClient`.
  virtual PlayerPtr OnUnClientRequest(const PlayerPtr& unClient, std::uint8_t cmd, std::span<const std::uint8_t> buffer,
                                      std::int32_t index, std::int32_t count) {
    (void)cmd, (void)buffer, (void)index, (void)count;
    return unClient;
  }
  virtual void OnStarting() {}
  virtual void OnStartupCompleted() {}
  // The default scene: ("MainScene" or DefaultScene, a scene of capacity 1000).
  virtual std::pair<std::string, ScenePtr> OnAddDefaultScene() {
    if constexpr (std::is_constructible_v<Scene, std::int32_t>) return {DefaultScene, std::make_shared<Scene>(1000)};
    else return {DefaultScene, std::make_shared<Scene>()};
  }
  virtual void OnAddPlayerToScene(const PlayerPtr& client);
  virtual void OnHasConnect(const PlayerPtr&) {}
  virtual void OnRemoveClient(const PlayerPtr&) {}
  virtual void OnInvokeRpc(const PlayerPtr&) {}
  virtual void OnReceiveBuffer(const PlayerPtr&, std::uint8_t, std::span<const std::uint8_t>, std::int32_t,
                               std::int32_t) {}
  virtual void OnRevdRTBuffer(const PlayerPtr&, const Bytes&) {}
  virtual void OnOperationSync(const PlayerPtr&, const OperationList&) {}
  // Registers the derived server's own marked procedures at Start: nothing.
  virtual void AddOwnRpcs() {}

  // A frame from an endpoint that is not a player. Returns 2 malformed, 3 failed check, 1 not
  // admitted, -1 admitted or quitting, -2 / -3 heartbeat traffic.
  virtual std::int32_t ResolveUnBuffer(const PlayerPtr& unPlayer, const EndPoint& remotePoint,
                                       std::span<const std::uint8_t> buffer, std::int32_t count);
  virtual bool OnCRC(std::uint8_t index, std::uint8_t crcCode) { return CRCCode()[index] == crcCode; }
  // What the server does with a checked frame of a player (payload buffer[index .. index+count)).
  virtual void ReceiveBufferHandle(const PlayerPtr& client, std::uint8_t cmd, std::span<const std::uint8_t> buffer,
                                   std::int32_t index, std::int32_t count);
  // Runs the server-wide procedures registered under `func`.
  virtual void OnRpcExecute(const PlayerPtr& client, const std::string& func, const RpcPars& pars);
  virtual void UnHeartHandle();
  virtual void HeartHandle();
  // Removes the player from the server ("[id]玩家退出.").
  virtual void RemoveClient(const PlayerPtr& client);
  void DeletePlayer(const PlayerPtr& player) { RemoveClient(player); }
  void RemovePlayer(const PlayerPtr& player) { RemoveClient(player); }

  // ---- sending ----
  // A server frame: header with check bytes 0, then the payload.
  virtual Bytes Packing(std::uint8_t cmd, std::span<const std::uint8_t> buffer) {
    return BuildServerFrame(cmd, buffer);
  }
  // Sends buffer[index .. index + count) as one datagram; refused with the warning
  // "数据太大!…" from 65507 bytes on.
  virtual void Send(const PlayerPtr& client, std::span<const std::uint8_t> buffer, std::int32_t index,
                    std::int32_t count);

  void Send(const PlayerPtr& client, std::span<const std::uint8_t> buffer) override {
    Send(client, NetCmd::OtherCmd, buffer);
  }
  void Send(const PlayerPtr& client, const std::string& func, const RpcPars& pars) override {
    Send(client, NetCmd::CallRpc, func, pars);
  }
  void Send(const PlayerPtr& client, std::uint8_t cmd, std::span<const std::uint8_t> buffer) override {
    const Bytes packed = Packing(cmd, buffer);
    Send(client, packed, 0, static_cast<std::int32_t>(packed.size()));
  }
  void Send(const PlayerPtr& client, std::uint8_t cmd, const std::string& func, const RpcPars& pars) override {
    Send(client, cmd, NetConvert::Serialize(func, pars));
  }

  void Multicast(const PlayerList& clients, const std::string& func, const RpcPars& pars) override {
    Multicast(clients, NetCmd::CallRpc, func, pars);
  }
  void Multicast(const PlayerList& clients, std::span<const std::uint8_t> buffer) override {
    Multicast(clients, NetCmd::CallRpc, buffer);
  }
  void Multicast(const PlayerList& clients, std::uint8_t cmd, const std::string& func, const RpcPars& pars) override {
    Multicast(clients, cmd, NetConvert::Serialize(func, pars));
  }
  void Multicast(const PlayerList& clients, std::uint8_t cmd, std::span<const std::uint8_t> buffer) override {
    MulticastFrame(clients, Packing(cmd, buffer));
  }

  void SendRT(const PlayerPtr& client, const std::string& func, const RpcPars& pars) override {
    SendRT(client, RTCmd::PublicRT, func, SendRTProgress(), pars);
  }
  void SendRT(const PlayerPtr& client, const std::string& func, SendRTProgress progress, const RpcPars& pars) override {
    SendRT(client, RTCmd::PublicRT, func, std::move(progress), pars);
  }
  void SendRT(const PlayerPtr& client, std::uint8_t cmd, const std::string& func, const RpcPars& pars) override {
    SendRT(client, cmd, func, SendRTProgress(), pars);
  }
  void SendRT(const PlayerPtr& client, std::uint8_t cmd, const std::string& func, SendRTProgress progress,
              const RpcPars& pars) override {
    SendRTData(client, SendRTBuffer(cmd, func, std::move(progress), pars));
  }
  void SendRT(const PlayerPtr& client, std::uint8_t cmd, SendRTProgress progress, Bytes buffer) override {
    SendRTData(client, SendRTBuffer(cmd, std::move(progress), std::move(buffer)));
  }
  void SendERT(const PlayerPtr& client, std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
               const std::string& func, const RpcPars& pars) override;
  void SendERTP(const PlayerPtr& client, std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                const std::string& func, const std::string& progressFunc, const Value& progressItem,
                const RpcPars& pars) override;
  // Cuts the data into 50000-byte chunks and queues the transfer behind the player's others.
  void SendRTData(const PlayerPtr& client, SendRTBuffer sendRT);

  // ---- operation queue per player ----
  void AddOperation(const PlayerPtr& client, const std::string& func, const RpcPars& pars) {
    AddOperation(client, NetCmd::CallRpc, func, pars);
  }
  void AddOperation(const PlayerPtr& client, std::uint8_t cmd, const std::string& func, const RpcPars& pars);
  void AddOperation(const PlayerPtr& client, Operation opt);
  void AddOperations(const PlayerPtr& client, const std::vector<Operation>& opts);

  // ---- server-wide procedures ----
  // Registers every marked function of `target`; without `append` an owner registered already
  // is skipped. Returns the number of handlers added.
  template <class T>
  std::size_t AddRpcHandle(const std::shared_ptr<T>& target, bool append) {
    return rpcs_.AddRpcHandle(target, append);
  }
  template <class T>
  void RemoveRpc(const std::shared_ptr<T>& target) {
    rpcs_.RemoveRpc(target);
  }
  [[nodiscard]] RpcRegistry::Dic RpcsDic() const { return rpcs_.RpcsDic(); }
  [[nodiscard]] std::vector<NetDelegate> Rpcs() const { return rpcs_.Rpcs(); }

  // ---- scenes ----
  ScenePtr CreateScene(const PlayerPtr& player, const std::string& sceneID) {
    return CreateScene(player, sceneID, std::make_shared<Scene>(), nullptr);
  }
  ScenePtr CreateScene(const PlayerPtr& player, const std::string& sceneID, ScenePtr scene,
                       const ExitSceneCall& exitCurrentSceneCall);
  ScenePtr SwitchScene(const PlayerPtr& player, const std::string& sceneID,
                       const ExitSceneCall& exitCurrentSceneCall = nullptr);
  ScenePtr JoinScene(const PlayerPtr& player, const std::string& sceneID,
                     const ExitSceneCall& exitCurrentSceneCall = nullptr) {
    return SwitchScene(player, sceneID, exitCurrentSceneCall);
  }
  ScenePtr EnterScene(const PlayerPtr& player, const std::string& sceneID,
                      const ExitSceneCall& exitCurrentSceneCall = nullptr) {
    return SwitchScene(player, sceneID, exitCurrentSceneCall);
  }
  bool RemoveScenePlayer(const PlayerPtr& player, bool isEntMain = true,
                         const ExitSceneCall& exitCurrentSceneCall = nullptr);
  bool ExitScene(const PlayerPtr& player, bool isEntMain = true, const ExitSceneCall& exitCurrentSceneCall = nullptr) {
    return RemoveScenePlayer(player, isEntMain, exitCurrentSceneCall);
  }
  // Throws ServerError "不允许删除主场景, …" for the default scene.
  bool RemoveScene(const std::string& sceneID, bool addToMainScene = true,
                   const ExitSceneCall& exitCurrentSceneCall = nullptr);
  [[nodiscard]] bool IsHasScene(const std::string& sceneID) const { return Scenes.Contains(sceneID); }

 protected:
  // ---- receive path ----
  void UdpHandle(const Bytes& buffer, std::int32_t count, const EndPoint& remotePoint);
  void ResolveBuffer(const PlayerPtr& client, std::span<const std::uint8_t> buffer, std::int32_t index,
                     std::int32_t count);
  // Admits P for `remotePoint` and runs the admitting frame as its first frame (the frame is
  // buffer[0 .. count)).
  void AdmitPlayer(const PlayerPtr& player, const EndPoint& remotePoint, std::span<const std::uint8_t> buffer,
                   std::int32_t count);
  // Gives P an identifier and its scene, registers its procedures and sends Identify. P is in
  // Clients already.
  void CompleteAdmission(const PlayerPtr& player);
  // The player `unPlayer.OnUnClientRequest` or the server's hook picks for this frame.
  PlayerPtr PickUnClientPlayer(const PlayerPtr& unPlayer, std::uint8_t cmd, std::span<const std::uint8_t> buffer,
                               std::int32_t count);
  // Removes the player from Clients, Players and its scene; false when it was not in Clients.
  bool DetachPlayer(const PlayerPtr& client);
  // Removes and releases the player, logging `line` and calling its OnRemoveClient.
  void DropPlayer(const PlayerPtr& client, const std::string& line);
  void SendHeartbeatTo(const PlayerPtr& client) {
    Send(client, NetCmd::SendHeartbeat, std::span<const std::uint8_t>());
  }
  // Sends the same bytes to each player, in parallel.
  void MulticastFrame(const PlayerList& clients, const Bytes& frameBytes);

  // ---- dispatch pieces ----
  void RunCall(const PlayerPtr& client, std::span<const std::uint8_t> buffer, std::int32_t index, std::int32_t count,
               bool privateTable);
  void RunPrivate(const PlayerPtr& client, const std::string& func, const RpcPars& pars);
  void ReliableTransport(const PlayerPtr& client, std::uint8_t cmd, std::span<const std::uint8_t> payload,
                         bool publicChannel);
  void CompleteTransfer(const PlayerPtr& client, std::uint8_t kernel, Bytes data, bool publicChannel);
  void ApplyAcknowledgement(const PlayerPtr& client, std::span<const std::uint8_t> payload);
  void SendAck(const PlayerPtr& client, std::int32_t index, bool complete, std::uint8_t cmd) {
    Send(client, NetCmd::ReliableCallback, BuildAckPayload(RTAck{index, complete, cmd}));
  }
  // Splits call-with-block data: false when it is malformed.
  static bool ResolvingRT(const Bytes& buffer, FuncData& call, Bytes& block);

  // ---- workers ----
  // Steps of Start shared with the TCP server: checks, hooks, log subscription, Instance,
  // own procedures (before the socket), then the default scene and the multicast pool.
  void BeginStart(std::int32_t port);
  void PrepareDefaultScene();
  void FinishStart();
  void StartWorker(const std::string& name, void (NetServerBase::*body)(std::stop_token));
  // Runs `pass` every `period()` while the server runs; a failure goes to `failed` and the
  // loop goes on.
  template <class Period, class Pass, class Failed>
  void RepeatWhileRunning(const std::stop_token& stop, Period period, Pass pass, Failed failed);
  void HeartUpdate(std::stop_token stop);
  void UnHeartUpdate(std::stop_token stop);
  void DataTrafficThread(std::stop_token stop);
  void RTHandleThread(std::stop_token stop);
  void SendOperationHandle(std::stop_token stop);
  // One pass of the reliable-transfer sender over the players with transfers queued.
  void SendRTPass();
  // One operation-sync pass over every player.
  void SyncOperationsPass();
  // Ends the workers and the log subscription; shared with the TCP server's Close.
  void StopCommon();

  // A shared_ptr to this server (or its derived type) that never owns it, for registering its
  // own procedures; handlers stop running once the server is destroyed.
  template <class T>
  std::shared_ptr<T> Self(T* self) {
    return std::shared_ptr<T>(selfToken_, self);
  }

  [[nodiscard]] std::shared_ptr<UdpSocket> Socket() const {
    std::lock_guard lock(socketLock_);
    return socket_;
  }
  [[nodiscard]] std::chrono::milliseconds Heart() const {
    return std::chrono::milliseconds(std::max(1, HeartTime.load()));
  }

  ServerWorkers workers_;
  RpcRegistry rpcs_;
  WakeSignal rtWake_;
  // Players with reliable transfers queued: the only ones the 1 ms sender looks at.
  ConcurrentMap<const NetPlayer*, Player> rtSenders_;

 private:
  void ConnectBuiltInHooks();
  void ReceiveDatagram(std::span<const std::uint8_t> bytes, const EndPoint& from, const std::string& error);

  static inline std::atomic<NetServerBase*> instance_{nullptr};
  std::shared_ptr<void> selfToken_ = std::make_shared<int>(0);
  std::mutex lifecycle_;
  std::atomic<bool> running_{false};
  bool hooksConnected_ = false;
  std::vector<SubscriptionId> logSubscriptions_;
  mutable std::mutex socketLock_;
  std::shared_ptr<UdpSocket> socket_;
  mutable std::mutex poolLock_;
  std::shared_ptr<SendPool> pool_;

  template <class P, class S>
  friend class TcpServerBase;
};

}  // namespace net::server

#include "net/server/impl/server_core.h"
#include "net/server/impl/server_dispatch.h"
#include "net/server/impl/server_send.h"
#include "net/server/impl/server_scenes.h"

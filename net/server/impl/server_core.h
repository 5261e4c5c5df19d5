/*
 * Runs the server's life from Start to Close and takes each datagram from the socket to the player
 * it belongs to. ReceiveDatagram hands bytes to UdpHandle, which looks the endpoint up in Clients,
 * then in UnClients, and otherwise makes a new player; a frame for which the unknown-client hook
 * returns a player leads through AdmitPlayer into Clients and Players. Two heartbeat workers walk
 * Clients and UnClients and remove silent endpoints, and DropPlayer is the common way out for
 * admitted ones. Start and Close exclude each other through lifecycle_, and the loops shown here
 * run while IsRunServer holds.
 */
#pragma once
// NetServerBase, core: start and close, the receive path, admission, heartbeats, removal and
// the traffic report. Included by net_server_base.h only.

namespace net::server {

template <class P, class S>
void NetServerBase<P, S>::ConnectBuiltInHooks() {
  // A server started again after Close keeps its subscriptions; a second round would run each hook
  // twice per event.
  if (hooksConnected_) return;
  hooksConnected_ = true;
  OnStartingHandle.Subscribe([this] { OnStarting(); });
  OnStartupCompletedHandle.Subscribe([this] { OnStartupCompleted(); });
  OnHasConnectHandle.Subscribe([this](PlayerPtr p) { OnHasConnect(p); });
  OnRevdCustomBufferHandle.Subscribe([this](PlayerPtr p, std::uint8_t cmd, std::span<const std::uint8_t> b,
                                            std::int32_t i, std::int32_t n) { OnReceiveBuffer(p, cmd, b, i, n); });
  OnRevdRTBufferHandle.Subscribe([this](PlayerPtr p, const Bytes& b) { OnRevdRTBuffer(p, b); });
  OnRemoveClientEvent.Subscribe([this](PlayerPtr p) { OnRemoveClient(p); });
  OnRevdBufferHandle.Subscribe([this](PlayerPtr p, std::uint8_t cmd, std::span<const std::uint8_t> b, std::int32_t i,
                                      std::int32_t n) { ReceiveBufferHandle(p, cmd, b, i, n); });
  OnOperationSyncHandle.Subscribe([this](PlayerPtr p, const OperationList& l) { OnOperationSync(p, l); });
}

template <class P, class S>
void NetServerBase<P, S>::BeginStart(std::int32_t port) {
  if (running_.load()) throw ServerError(texts::kAlreadyRunning);
  Port = port;
  ConnectBuiltInHooks();
  if (Log) {
    // The subscribers hold a copy of the callback, so a line delivered late never reaches a
    // closed server.
    auto log = Log;
    for (NDebug::LogEvent* channel : {&NDebug::LogHandle(), &NDebug::LogWarningHandle(), &NDebug::LogErrorHandle()})
      logSubscriptions_.push_back(channel->Subscribe([log](const std::string& line) { log(line); }));
  }
  // Raised before any worker starts, since the heartbeat and traffic loops test it and would end
  // at once.
  IsRunServer = true;
  OnStartingHandle.Invoke();
  NDebug::Log(texts::kStarting);
  NetServerBase* none = nullptr;
  // The pointer is taken only while it is null, so a second server running beside the first leaves
  // it alone; StopCommon likewise clears it only if it still points to this server.
  instance_.compare_exchange_strong(none, this);
  AddOwnRpcs();
}

template <class P, class S>
void NetServerBase<P, S>::PrepareDefaultScene() {
  // Before any worker or receive runs, so the default scene is there for the first frame.
  auto [name, scene] = OnAddDefaultScene();
  DefaultScene = name;
  Scenes.TryAdd(DefaultScene, std::move(scene));
  std::lock_guard lock(poolLock_);
  // At least one thread: a MulticastThreads of 0 or -3 gives a pool of 1.
  pool_ = std::make_shared<SendPool>(static_cast<std::size_t>(std::max(1, MulticastThreads.load())));
}

template <class P, class S>
void NetServerBase<P, S>::FinishStart() {
  running_ = true;
  OnStartupCompletedHandle.Invoke();
  NDebug::Log(texts::kStarted);
}

template <class P, class S>
void NetServerBase<P, S>::StartWorker(const std::string& name, void (NetServerBase::*body)(std::stop_token)) {
  workers_.Start(name, [this, body](std::stop_token stop) { (this->*body)(std::move(stop)); });
}

template <class P, class S>
void NetServerBase<P, S>::Start(std::int32_t port) {
  std::lock_guard lock(lifecycle_);
  BeginStart(port);
  auto socket = std::make_shared<UdpSocket>();
  try {
    socket->Bind(port);
  } catch (const std::exception& e) {
    // BeginStart has already set the run flag, the log subscriptions and instance_, so a failed
    // bind undoes them before the error goes to the caller as a ServerError.
    StopCommon();
    throw ServerError(e.what());
  }
  Port = socket->LocalPort();
  {
    std::lock_guard socketGuard(socketLock_);
    socket_ = socket;
  }
  // On Linux an unconnected UDP socket's receives are not failed by ICMP port-unreachable
  // reports, so nothing has to be switched off here.
  PrepareDefaultScene();
  socket->StartReceive([this](std::span<const std::uint8_t> bytes, const EndPoint& from, const std::string& error) {
    ReceiveDatagram(bytes, from, error);
  });
  workers_.Start("UdpUpdate", [socket](std::stop_token) { socket->Run(); });
  StartWorker("HeartUpdate", &NetServerBase::HeartUpdate);
  StartWorker("UnHeartUpdate", &NetServerBase::UnHeartUpdate);
  StartWorker("DataTrafficThread", &NetServerBase::DataTrafficThread);
  StartWorker("RTHandleThread", &NetServerBase::RTHandleThread);
  StartWorker("SendOperationHandle", &NetServerBase::SendOperationHandle);
  FinishStart();
}

template <class P, class S>
void NetServerBase<P, S>::StopCommon() {
  IsRunServer = false;
  running_ = false;
  workers_.StopAll();
  {
    std::lock_guard lock(poolLock_);
    pool_.reset();
  }
  NetServerBase* self = this;
  instance_.compare_exchange_strong(self, nullptr);
  for (NDebug::LogEvent* channel : {&NDebug::LogHandle(), &NDebug::LogWarningHandle(), &NDebug::LogErrorHandle()})
    for (SubscriptionId id : logSubscriptions_) channel->Unsubscribe(id);
  logSubscriptions_.clear();
}

template <class P, class S>
void NetServerBase<P, S>::Close() {
  std::lock_guard lock(lifecycle_);
  std::shared_ptr<UdpSocket> socket;
  {
    std::lock_guard socketGuard(socketLock_);
    socket.swap(socket_);
  }
  if (!socket && !running_.load()) return;
  IsRunServer = false;
  // Stopped before the workers, because UdpUpdate runs inside socket->Run() and does not look at
  // its stop token.
  if (socket) socket->Stop();
  StopCommon();
  if (socket) socket->Close();
  NDebug::Log(texts::kClosed);
}

// ---- receive path ----

template <class P, class S>
void NetServerBase<P, S>::ReceiveDatagram(std::span<const std::uint8_t> bytes, const EndPoint& from,
                                          const std::string& error) {
  ++receiveAmount;
  try {
    if (!error.empty()) {
      NDebug::LogError(error);
      return;
    }
    if (bytes.empty()) return;
    receiveCount += static_cast<std::int32_t>(bytes.size());
    const Bytes copy(bytes.begin(), bytes.end());
    UdpHandle(copy, static_cast<std::int32_t>(copy.size()), from);
  } catch (const std::exception& e) {
    NDebug::LogError(e.what());
  } catch (...) {
    NDebug::LogError("receive failed");
  }
}

template <class P, class S>
void NetServerBase<P, S>::UdpHandle(const Bytes& buffer, std::int32_t count, const EndPoint& remotePoint) {
  if (PlayerPtr player = Clients.Get(remotePoint)) {
    ResolveBuffer(player, buffer, 0, count);
    return;
  }
  if (count == frame && buffer[0] == NetCmd::QuitGame) return;
  // A bare header, count equal to frame, is answered with a bare header; an unknown endpoint gets
  // its reply without a player being created or a queue place taken.
  if (count == frame && buffer[0] == NetCmd::SendHeartbeat) {
    if (auto socket = Socket()) {
      Bytes answer(frame, 0);
      answer[0] = NetCmd::RevdHeartbeat;
      socket->SendTo(remotePoint, answer);
    }
    return;
  }
  if (PlayerPtr queued = UnClients.Get(remotePoint)) {
    // -1 means the endpoint is done with the queue, either admitted or quitting; other results
    // leave the record waiting for its next frame.
    if (ResolveUnBuffer(queued, remotePoint, buffer, count) == -1) UnClients.TryRemove(remotePoint, queued);
    return;
  }
  // Each counter holds the refusals since a newcomer last passed both limits, where the two are
  // set back to 0; the log line carries that number.
  auto refuse = [&](std::atomic<std::int32_t>& counter, const char* text, std::uint8_t cmd) {
    const std::int32_t n = ++counter;
    NDebug::Log(std::string(text) + std::to_string(n));
    Bytes answer(frame, 0);
    answer[0] = cmd;
    if (auto socket = Socket()) socket->SendTo(remotePoint, answer);
  };
  // The comparison is >=, so with LineUp at 100 a newcomer gets in at 99 queued and is refused at
  // 100; a LineUp of 0 refuses every new endpoint.
  if (static_cast<std::int64_t>(UnClients.Count()) >= LineUp.load()) {
    refuse(exceededNumber, texts::kQueueFull, NetCmd::ExceededNumber);
    return;
  }
  if (static_cast<std::int64_t>(Clients.Count()) >= OnlineLimit.load()) {
    refuse(blockConnection, texts::kServerFull, NetCmd::BlockConnection);
    return;
  }
  exceededNumber = 0;
  blockConnection = 0;
  auto player = std::make_shared<P>();
  player->RemotePoint = remotePoint;
  // A fixed deadline for leaving the queue: later frames reset heart in ResolveUnBuffer but do not
  // move LastTime, so UnHeartHandle also removes a player that keeps sending and is not admitted.
  player->LastTime = std::chrono::system_clock::now() + std::chrono::milliseconds(UnClientTimeoutMs.load());
  OnHasConnectHandle.Invoke(player);
  NDebug::Log(std::string(texts::kConnected) + EndPointText(remotePoint));
  // Only result 1, an intact frame that did not admit, queues the player. A broken frame (2), a
  // failed check (3), an admission or quit (-1) and the heartbeats (-2, -3) leave the new record
  // out of UnClients.
  if (ResolveUnBuffer(player, remotePoint, buffer, count) == 1) UnClients.TryAdd(remotePoint, player);
}

template <class P, class S>
typename NetServerBase<P, S>::PlayerPtr NetServerBase<P, S>::PickUnClientPlayer(const PlayerPtr& unPlayer,
                                                                                std::uint8_t cmd,
                                                                                std::span<const std::uint8_t> buffer,
                                                                                std::int32_t count) {
  // An entity call is put to the player object's own hook, any other command to the server's. The
  // hook may return another object than unPlayer; the cast gives null when that object is not a P,
  // and a null result keeps the endpoint queued.
  if (cmd == NetCmd::EntityRpc)
    return std::dynamic_pointer_cast<P>(unPlayer->OnUnClientRequest(cmd, buffer, frame, count - frame));
  return OnUnClientRequest(unPlayer, cmd, buffer, frame, count - frame);
}

template <class P, class S>
std::int32_t NetServerBase<P, S>::ResolveUnBuffer(const PlayerPtr& unPlayer, const EndPoint& remotePoint,
                                                  std::span<const std::uint8_t> buffer, std::int32_t count) {
  const FrameResult resolved = ResolveUdpFrame(buffer, 0, static_cast<std::size_t>(count));
  if (!resolved.ok()) return 2;
  if (!OnCRC(buffer[5], buffer[6])) {
    NDebug::LogError(std::string(texts::kCrcFailed) + unPlayer->playerID());
    return 3;
  }
  // An intact frame counts as a sign of life even when it returns below without admission.
  unPlayer->heart = 0;
  const std::uint8_t cmd = buffer[0];
  switch (cmd) {
    case NetCmd::SendHeartbeat: return -3;
    case NetCmd::RevdHeartbeat: return -2;
    case NetCmd::QuitGame: return -1;
    case NetCmd::ReliableTransport:
    case NetCmd::EntityReliableTransport:
      NDebug::LogError("未知客户端不允许发送超过50000字节的数据 或 使用SendRT发送! 请使用Send发送.");
      return 1;
    default: break;
  }
  const PlayerPtr player = PickUnClientPlayer(unPlayer, cmd, buffer, count);
  if (!player) return 1;
  AdmitPlayer(player, remotePoint, buffer, count);
  return -1;
}

template <class P, class S>
void NetServerBase<P, S>::AdmitPlayer(const PlayerPtr& player, const EndPoint& remotePoint,
                                      std::span<const std::uint8_t> buffer, std::int32_t count) {
  if (!Scenes.Contains(player->sceneID())) player->SetSceneID(DefaultScene);
  player->heart = 0;
  // The hook may have returned an object that does not carry this endpoint yet, and DetachPlayer
  // finds the Clients entry through RemotePoint.
  player->RemotePoint = remotePoint;
  Clients.TryAdd(remotePoint, player);
  CompleteAdmission(player);
  // The admitting frame is the player's first frame: a call it carries is run, not lost.
  ResolveBuffer(player, buffer, 0, count);
}

template <class P, class S>
void NetServerBase<P, S>::CompleteAdmission(const PlayerPtr& player) {
  if (player->playerID().empty()) {
    std::string id;
    // Draws again while the id is taken, so a player who came without an id does not collide with
    // a registered one.
    do {
      id = std::to_string(Random::Range(0, 9999999));
    } while (Players.Contains(id));
    player->SetPlayerID(id);
  }
  Players.TryAdd(player->playerID(), player);
  OnAddPlayerToScene(player);
  player->AddRpc(player, false);
  OnAddClientHandle.Invoke(player);
  Bytes text;
  (void)Utf8ToUtf16Le(player->playerID(), text, InvalidText::Replace);
  SendRT(player, RTCmd::Identify, SendRTProgress(), std::move(text));
}

template <class P, class S>
void NetServerBase<P, S>::OnAddPlayerToScene(const PlayerPtr& client) {
  if (ScenePtr scene = Scenes.Get(DefaultScene)) {
    scene->AddPlayer(client);
    client->SetScene(DefaultScene, scene);
  }
}

template <class P, class S>
void NetServerBase<P, S>::ResolveBuffer(const PlayerPtr& client, std::span<const std::uint8_t> buffer,
                                        std::int32_t index, std::int32_t count) {
  const FrameResult resolved =
      ResolveUdpFrame(buffer, static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  if (!resolved.ok()) return;
  if (!OnCRC(buffer[5], buffer[6])) {
    NDebug::LogError(std::string(texts::kCrcFailed) + client->playerID());
    return;
  }
  OnRevdBufferHandle.Invoke(client, resolved.frame.cmd, buffer, index + frame, resolved.frame.length);
}

// ---- heartbeats and removal ----

template <class P, class S>
template <class Period, class Pass, class Failed>
void NetServerBase<P, S>::RepeatWhileRunning(const std::stop_token& stop, Period period, Pass pass, Failed failed) {
  // Sleeps first, so the first pass comes one period after the start, and asks for the period each
  // round, so a changed interval counts from the next sleep. A std::exception ends only the pass
  // it came from.
  while (IsRunServer.load() && ServerWorkers::Sleep(stop, period())) {
    try {
      pass();
    } catch (const std::exception& e) {
      failed(e.what());
    }
  }
}

template <class P, class S>
void NetServerBase<P, S>::HeartUpdate(std::stop_token stop) {
  RepeatWhileRunning(
      stop, [this] { return Heart(); }, [this] { HeartHandle(); },
      [](const std::string& e) { NDebug::Log(texts::kHeartFailed + e); });
}

template <class P, class S>
void NetServerBase<P, S>::HeartHandle() {
  for (const auto& [remotePoint, player] : Clients.Snapshot()) {
    if (!player) {
      Clients.TryRemove(remotePoint, player);
      continue;
    }
    // From a heart of 0, five passes raise it to 5 with a heartbeat each and the sixth drops the
    // player, unless heart is set back meanwhile.
    if (player->heart.load() <= 4) {
      ++player->heart;
      SendHeartbeatTo(player);
      continue;
    }
    DropPlayer(player, std::string(texts::kRemovedPlayer) + player->playerID() + texts::kRemovedPlayerEndPoint +
                           EndPointText(player->RemotePoint));
  }
}

template <class P, class S>
void NetServerBase<P, S>::UnHeartUpdate(std::stop_token stop) {
  RepeatWhileRunning(
      stop, [this] { return Heart(); }, [this] { UnHeartHandle(); },
      [](const std::string& e) { NDebug::LogError(texts::kUnHeartFailed + e); });
}

template <class P, class S>
void NetServerBase<P, S>::UnHeartHandle() {
  const auto now = std::chrono::system_clock::now();
  for (const auto& [remotePoint, record] : UnClients.Snapshot()) {
    // A record stays only while both tests hold: from a heart of 0 it gets five heartbeats and
    // goes on the sixth pass, or earlier once LastTime is reached.
    if (record && record->LastTime > now && record->heart.load() < 5) {
      ++record->heart;
      SendHeartbeatTo(record);
      continue;
    }
    // A failed removal means the record was already taken out elsewhere, for instance on
    // admission, so it must not be disposed here.
    if (!UnClients.TryRemove(remotePoint, record)) continue;
    if (record) record->Dispose();
    NDebug::Log(std::string(texts::kRemovedUnknown) + EndPointText(remotePoint));
  }
}

template <class P, class S>
bool NetServerBase<P, S>::DetachPlayer(const PlayerPtr& client) {
  // This removal is the gate: when two threads drop the same player only one gets past it, so the
  // event, OnRemoveClient and Dispose run once. A different player now held under the endpoint is
  // left alone.
  if (!client || !Clients.TryRemove(client->RemotePoint, client)) return false;
  // Handlers run before the player is taken out of Players and its scene, so they can still look
  // it up there.
  OnRemoveClientEvent.Invoke(client);
  Players.TryRemove(client->playerID(), client);
  if (ScenePtr scene = Scenes.Get(client->sceneID())) scene->RemovePlayer(client);
  // Keyed by raw address: an entry left behind could be matched by a later player allocated at the
  // same place.
  rtSenders_.TryRemove(client.get());
  return true;
}

template <class P, class S>
void NetServerBase<P, S>::DropPlayer(const PlayerPtr& client, const std::string& line) {
  if (!DetachPlayer(client)) return;
  NDebug::Log(line);
  client->OnRemoveClient();
  client->Dispose();
}

template <class P, class S>
void NetServerBase<P, S>::RemoveClient(const PlayerPtr& client) {
  if (!client) return;
  DropPlayer(client, "[" + client->playerID() + "]玩家退出.");
}

// ---- traffic ----

template <class P, class S>
void NetServerBase<P, S>::DataTrafficThread(std::stop_token stop) {
  while (IsRunServer.load() && ServerWorkers::Sleep(stop, std::chrono::milliseconds(1000))) {
    try {
      OnNetworkDataTraffic.Invoke(sendAmount.load(), sendCount.load(), receiveAmount.load(), receiveCount.load(),
                                  resolveAmount.load());
    } catch (const std::exception& e) {
      NDebug::LogError(e.what());
    }
    // Cleared after a failed report too, so each report covers roughly the last second.
    sendAmount = 0;
    sendCount = 0;
    receiveAmount = 0;
    receiveCount = 0;
    resolveAmount = 0;
  }
}

}  // namespace net::server

/*
 * Runs the server over TCP: accepts connections, cuts their bytes into frames and turns unknown
 * connections into players. Received bytes pass through TcpHandle to BufferHandle, which gives
 * each frame to ResolveBuffer when the address is in Clients and to ResolveUnBuffer otherwise; the
 * result of the latter moves the record in or out of UnClients. The remote end point is the key of
 * both tables. The two heartbeat handlers look after one table each, while an empty read or a
 * failed write ends in Disconnected. Start and Close both hold lifecycle_, so they cannot overlap.
 */
#pragma once
// TcpServerBase: start and close, the connection receive path, admission over TCP, sending,
// heartbeats and removal. Included by tcp_server_base.h only.

namespace net::server {

template <class P, class S>
void TcpServerBase<P, S>::Start(std::int32_t port) {
  std::lock_guard lock(this->lifecycle_);
  this->BeginStart(port);
  auto listener = std::make_shared<TcpListener>();
  try {
    listener->Listen(port, this->LineUp.load());
  } catch (const std::exception& e) {
    // BeginStart has already run, so a port that cannot be opened has to be undone before the
    // error goes to the caller.
    this->StopCommon();
    throw ServerError(e.what());
  }
  // Read back from the listener, because with port 0 the system chooses the number.
  this->Port = listener->LocalPort();
  listener_ = listener;
  // Prepared before accepting begins, so the first player finds the default scene in place.
  this->PrepareDefaultScene();
  listener->StartAccept(
      [this](const ConnectionPtr& c) {
        ++this->receiveAmount;
        c->Stream().SetStackBufferSize(StackBufferSize.load());
        c->Stream().SetStackNumberMax(StackNumberMax.load());
      },
      [this](const ConnectionPtr& c, std::span<const std::uint8_t> bytes) {
        ++this->receiveAmount;
        try {
          // An empty read reports the end of the connection, so its record or player is removed.
          if (bytes.empty()) {
            Disconnected(c);
            return;
          }
          this->receiveCount += static_cast<std::int32_t>(bytes.size());
          const Bytes copy(bytes.begin(), bytes.end());
          TcpHandle(copy, static_cast<std::int32_t>(copy.size()), c);
        } catch (const std::exception& e) {
          // Caught here so that one connection's failure does not reach the listener thread that
          // also serves others.
          NDebug::LogError(e.what());
        }
      },
      [](const std::string& error) { NDebug::LogError("接受异常:" + error); });
  // The threads all run the same listener, at least one even if IoThreads is 0. With 3 they are
  // named TcpUpdate, TcpUpdate2 and TcpUpdate3, and each holds the listener through its captured
  // pointer.
  for (std::int32_t i = 0; i < std::max(1, IoThreads.load()); ++i)
    this->workers_.Start(i == 0 ? std::string("TcpUpdate") : "TcpUpdate" + std::to_string(i + 1),
                         [listener](std::stop_token) { listener->Run(); });
  this->StartWorker("HeartUpdate", &Base::HeartUpdate);
  this->StartWorker("UnHeartUpdate", &Base::UnHeartUpdate);
  this->StartWorker("DataTrafficThread", &Base::DataTrafficThread);
  this->StartWorker("RTHandleThread", &Base::RTHandleThread);
  // Operations queued for TCP players are sent too.
  this->StartWorker("SendOperationHandle", &Base::SendOperationHandle);
  this->FinishStart();
}

template <class P, class S>
void TcpServerBase<P, S>::Close() {
  std::lock_guard lock(this->lifecycle_);
  // Moved out of the member, so a second Close finds no listener and returns once running_ is
  // false as well.
  std::shared_ptr<TcpListener> listener = std::move(listener_);
  if (!listener && !this->running_.load()) return;
  // Lowered before the workers are stopped, because loops such as RTHandleThread test it on each
  // round.
  this->IsRunServer = false;
  if (listener) listener->Stop();
  this->StopCommon();
  for (const auto& [ep, record] : this->UnClients.TakeAll())
    if (record) record->Dispose();
  for (const auto& [ep, player] : this->Clients.TakeAll()) {
    if (!player) continue;
    // Players is a second table, keyed by player id, so each player has to be taken out of it
    // separately.
    this->Players.TryRemove(player->playerID(), player);
    player->Dispose();
  }
  if (listener) listener->Shutdown();
  NDebug::Log(texts::kClosed);
}

// ---- receive path ----

template <class P, class S>
void TcpServerBase<P, S>::TcpHandle(std::span<const std::uint8_t> buffer, std::int32_t count,
                                    const ConnectionPtr& client) {
  const EndPoint ep = client->RemoteEndPoint();
  // Admitted players come first, so the limits below never apply to them.
  if (PlayerPtr player = this->Clients.Get(ep)) {
    BufferHandle(client, player, buffer, count);
    return;
  }
  // A quit or heartbeat without payload from an unknown address needs no record: the first is
  // ignored, the second answered directly.
  if (count == this->frame && buffer[0] == NetCmd::QuitGame) return;
  if (count == this->frame && buffer[0] == NetCmd::SendHeartbeat) {
    WriteBlock(client, NetCmd::RevdHeartbeat);
    return;
  }
  // Looked up before the limits, so a connection already waiting is not refused when the queue
  // fills up behind it.
  if (PlayerPtr queued = this->UnClients.Get(ep)) {
    BufferHandle(client, queued, buffer, count);
    return;
  }
  // LineUp is the largest number of waiting records: with a limit of 100 and 100 waiting, the next
  // connection is refused. The check on OnlineLimit below works the same way for admitted players.
  if (static_cast<std::int64_t>(this->UnClients.Count()) >= this->LineUp.load()) {
    ++this->exceededNumber;
    OnExceededNumber(client);
    return;
  }
  if (static_cast<std::int64_t>(this->Clients.Count()) >= this->OnlineLimit.load()) {
    ++this->blockConnection;
    OnBlockConnection(client);
    return;
  }
  // Reset when a connection gets through, so the counters give the refusals since the last
  // accepted one.
  this->exceededNumber = 0;
  this->blockConnection = 0;
  auto player = std::make_shared<P>();
  player->Client = client;
  player->RemotePoint = ep;
  // For a waiting record this is a deadline in the future, not the time of its last activity;
  // UnHeartHandle removes the record once it has passed.
  player->LastTime = std::chrono::system_clock::now() + std::chrono::milliseconds(this->UnClientTimeoutMs.load());
  this->OnHasConnectHandle.Invoke(player);
  NDebug::Log(std::string(texts::kConnected) + EndPointText(ep));
  // The record is in no table yet. BufferHandle adds it to UnClients only if a frame's result asks
  // for it.
  BufferHandle(client, player, buffer, count);
}

template <class P, class S>
void TcpServerBase<P, S>::BufferHandle(const ConnectionPtr& client, const PlayerPtr& record,
                                       std::span<const std::uint8_t> buffer, std::int32_t count) {
  const EndPoint ep = client->RemoteEndPoint();
  // One read can hold several frames. `index` points at the payload, so each frame begins `frame`
  // bytes before it.
  client->Stream().ResolveBuffer(
      buffer, 0, count,
      [&](std::uint8_t, std::span<const std::uint8_t> data, std::int32_t index, std::int32_t length) {
        // Each frame in an array of its own, where the check pair sits at offsets 5 and 6.
        const auto begin = data.begin() + (index - this->frame);
        const Bytes frameBytes(begin, begin + this->frame + length);
        const auto frameLength = static_cast<std::int32_t>(frameBytes.size());
        // A frame after the admitting one in the same read belongs to the new player.
        if (PlayerPtr player = this->Clients.Get(ep)) {
          this->ResolveBuffer(player, frameBytes, 0, frameLength);
          return;
        }
        const std::int32_t result = ResolveUnBuffer(record, client, frameBytes, 0, frameLength);
        // Only two results touch the queue: -1 takes the record out, 1 puts it in. The others
        // leave it as it is.
        if (result == -1) this->UnClients.TryRemove(ep, record);
        else if (result == 1) this->UnClients.TryAdd(ep, record);
      },
      [](const std::string& line) { NDebug::LogError(line); });
}

// Judges a frame from a connection that is not a player yet. It returns -1 after a quit or an
// admission and 1 when the connection should wait; 2 is a frame that does not resolve, 3 a failed
// check, and -3 and -2 are heartbeats.
template <class P, class S>
std::int32_t TcpServerBase<P, S>::ResolveUnBuffer(const PlayerPtr& unPlayer, const ConnectionPtr& client,
                                                  std::span<const std::uint8_t> buffer, std::int32_t index,
                                                  std::int32_t count) {
  const FrameResult resolved =
      ResolveUdpFrame(buffer, static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  if (!resolved.ok()) return 2;
  if (!this->OnCRC(buffer[index + 5], buffer[index + 6])) {
    NDebug::LogError(std::string(texts::kCrcFailed) + unPlayer->playerID());
    return 3;
  }
  const std::uint8_t cmd = buffer[index];
  switch (cmd) {
    case NetCmd::SendHeartbeat: return -3;
    case NetCmd::RevdHeartbeat: return -2;
    case NetCmd::QuitGame: return -1;
    // Reliable transfers are not processed before admission; the connection is merely kept
    // waiting.
    case NetCmd::ReliableTransport:
    case NetCmd::EntityReliableTransport: return 1;
    default: break;
  }
  // No player picked means this frame does not admit the connection, so it stays queued for a
  // later one.
  const PlayerPtr player = this->PickUnClientPlayer(unPlayer, cmd, buffer, count);
  if (!player) return 1;
  // Set before AdmitPlayer, because Send writes through this connection and would drop anything
  // sent to the player during admission.
  player->Client = client;
  this->AdmitPlayer(player, client->RemoteEndPoint(), buffer, count);
  return -1;
}

template <class P, class S>
void TcpServerBase<P, S>::Refuse(const ConnectionPtr& client, std::atomic<std::int32_t>& counter, const char* text,
                                 std::uint8_t cmd) {
  NDebug::Log(std::string(text) + std::to_string(counter.load()));
  // Written before the close, so the refused side can learn the reason.
  WriteBlock(client, cmd);
  // A refused connection is closed rather than left holding a socket.
  client->Close();
}

template <class P, class S>
void TcpServerBase<P, S>::OnExceededNumber(const ConnectionPtr& client) {
  Refuse(client, this->exceededNumber, texts::kQueueFull, NetCmd::ExceededNumber);
}

template <class P, class S>
void TcpServerBase<P, S>::OnBlockConnection(const ConnectionPtr& client) {
  Refuse(client, this->blockConnection, texts::kServerFull, NetCmd::BlockConnection);
}

// ---- sending, heartbeats and removal ----

template <class P, class S>
void TcpServerBase<P, S>::Send(const PlayerPtr& client, std::span<const std::uint8_t> buffer, std::int32_t index,
                               std::int32_t count) {
  // As in the base version, counted before the checks. There is no size limit here, since a stream
  // is not bound to datagrams.
  this->sendCount += count;
  ++this->sendAmount;
  if (!client || index < 0 || count < 0 ||
      static_cast<std::size_t>(index) + static_cast<std::size_t>(count) > buffer.size())
    return;
  // A player whose Client is empty or of another type has nothing to write to and is skipped
  // silently.
  const auto connection = std::dynamic_pointer_cast<TcpConnection>(client->Client);
  if (!connection) return;
  // A failed write removes the player at once, so callers must expect it to be gone after this
  // returns.
  if (!connection->Write(buffer.subspan(static_cast<std::size_t>(index), static_cast<std::size_t>(count))))
    Disconnected(connection);
}

template <class P, class S>
void TcpServerBase<P, S>::HeartHandle() {
  // Iterates over a snapshot, because a heartbeat that fails to send can remove its player from
  // Clients during the loop.
  for (const auto& [ep, player] : this->Clients.Snapshot()) {
    if (!player) {
      this->Clients.TryRemove(ep, player);
      continue;
    }
    this->SendHeartbeatTo(player);
  }
}

template <class P, class S>
void TcpServerBase<P, S>::UnHeartHandle() {
  const auto now = std::chrono::system_clock::now();
  for (const auto& [ep, record] : this->UnClients.Snapshot()) {
    // Before its deadline a waiting record gets a heartbeat. With a timeout of 5000 ms, one
    // created at 10:00:00 is removed by the first pass from 10:00:05 on.
    if (record && record->LastTime > now) {
      this->SendHeartbeatTo(record);
      continue;
    }
    // If the record is no longer there, for instance because it was just admitted, it must not be
    // disposed: its connection may now belong to a player.
    if (!this->UnClients.TryRemove(ep, record)) continue;
    NDebug::Log(std::string(texts::kRemovedUnknown) + "未知客户端占用连接通道!");
    if (record) record->Dispose();  // its connection is closed with it
  }
}

template <class P, class S>
void TcpServerBase<P, S>::RemoveClient(const PlayerPtr& client) {
  // Disposed only when DetachPlayer reports success, so a client that could not be detached is
  // left alone.
  if (!client || !this->DetachPlayer(client)) return;
  client->Dispose();
}

template <class P, class S>
void TcpServerBase<P, S>::Disconnected(const ConnectionPtr& client) {
  try {
    const EndPoint ep = client->RemoteEndPoint();
    // The connection may belong to a waiting record or to a player, so both tables are searched.
    if (PlayerPtr record = this->UnClients.TryRemove(ep)) {
      record->Dispose();
      NDebug::Log("未知客户端：" + EndPointText(ep) + "断开连接!");
    }
    if (PlayerPtr player = this->Clients.Get(ep)) RemoveClient(player);
  } catch (const std::exception& e) {
    // Logged here, so a failure during removal does not reach the code that was reading or
    // sending.
    NDebug::LogError(e.what());
  }
}

}  // namespace net::server

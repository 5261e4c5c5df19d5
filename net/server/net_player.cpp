/*
 * Keeps the server-side state of one endpoint and gives derived players mostly empty hooks to
 * override. Private calls are looked up by name in Rpcs and run there, and a failing handler is
 * logged. Identifier, scene name and scene pointer share idLock_, the transfer lists use rtLock,
 * and no method here takes both.
 */
#include "net/server/net_player.h"

#include "net/share/ndebug.h"

namespace net::server {

NetPlayer::NetPlayer(std::shared_ptr<PlayerConnection> client) : Client(std::move(client)) {
  if (Client) RemotePoint = Client->RemoteEndPoint();
}

NetPlayer::NetPlayer(EndPoint remotePoint) : RemotePoint(std::move(remotePoint)) {}

NetPlayer::~NetPlayer() { Dispose(); }

void NetPlayer::Dispose() {
  // Null for a record built from an endpoint alone.
  if (Client) Client->Close();
  {
    std::lock_guard lock(rtLock);
    sendRTList.clear();
    revdRTList.clear();
  }
  operations.Clear();
}

std::shared_ptr<NetPlayer> NetPlayer::OnUnClientRequest(std::uint8_t, std::span<const std::uint8_t>, std::int32_t,
                                                        std::int32_t) {
  // Needs a record already owned by a shared_ptr; otherwise this throws std::bad_weak_ptr.
  return shared_from_this();
}

void NetPlayer::OnRevdCustomBuffer(std::uint8_t, std::span<const std::uint8_t>, std::int32_t, std::int32_t) {}

void NetPlayer::OnRevdRTDataBuffer(const Bytes&) {}

void NetPlayer::OnRemoveClient() {}

void NetPlayer::OnUpdate() {}

bool NetPlayer::OnRpcExecute(const std::string& func, const RpcPars& pars) {
  const std::optional<NetDelegate> handler = Rpcs.Find(func);
  if (!handler) return false;
  const RpcResult result = handler->Invoke(pars);
  if (!result.ok) NDebug::LogError("方法:" + handler->Name + " -> " + result.error);
  return result.ok;
}

std::string NetPlayer::playerID() const {
  std::lock_guard lock(idLock_);
  return playerID_;
}

void NetPlayer::SetPlayerID(std::string id) {
  std::lock_guard lock(idLock_);
  playerID_ = std::move(id);
}

std::string NetPlayer::sceneID() const {
  std::lock_guard lock(idLock_);
  return sceneID_;
}

std::shared_ptr<void> NetPlayer::Scene() const {
  std::lock_guard lock(idLock_);
  // Gives nullptr once the scene is destroyed, though sceneID_ may still name it.
  return scene_.lock();
}

void NetPlayer::SetScene(std::string sceneID, const std::shared_ptr<void>& scene) {
  std::lock_guard lock(idLock_);
  sceneID_ = std::move(sceneID);
  // Kept weak because scenes own their players; a strong pointer would form a cycle.
  scene_ = scene;
}

void NetPlayer::SetSceneID(std::string sceneID) {
  std::lock_guard lock(idLock_);
  sceneID_ = std::move(sceneID);
}

}  // namespace net::server

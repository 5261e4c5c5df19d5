#pragma once
// NetScene: a named group of players, the audience of scene relays, with its own operation
// queue that the application flushes with Update. The member set has its own lock for every
// access; any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "net/server/net_state.h"
#include "net/server/operation_queue.h"
#include "net/server/server_send_handle.h"
#include "net/share/call_payload.h"
#include "net/share/netconvert.h"

namespace net::server {

template <class Player>
class NetScene {
 public:
  using PlayerPtr = std::shared_ptr<Player>;

  NetScene() = default;
  explicit NetScene(std::int32_t number) : sceneCapacity(number) {}
  NetScene(const PlayerPtr& client, std::int32_t number) : sceneCapacity(number) { AddPlayer(client); }
  virtual ~NetScene() = default;
  NetScene(const NetScene&) = delete;
  NetScene& operator=(const NetScene&) = delete;

  // ---- members ----
  // False when the player is a member already.
  bool AddPlayer(const PlayerPtr& player) {
    if (!player) return false;
    std::lock_guard lock(mutex_);
    return players_.insert(player).second;
  }
  bool RemovePlayer(const PlayerPtr& player) {
    std::lock_guard lock(mutex_);
    return players_.erase(player) > 0;
  }
  [[nodiscard]] bool Contains(const PlayerPtr& player) const {
    std::lock_guard lock(mutex_);
    return players_.contains(player);
  }
  void AddPlayerRange(const std::vector<PlayerPtr>& players) {
    for (const PlayerPtr& p : players) AddPlayer(p);
  }
  // A copy of the members.
  [[nodiscard]] std::vector<PlayerPtr> GetPlayers() const {
    std::lock_guard lock(mutex_);
    return std::vector<PlayerPtr>(players_.begin(), players_.end());
  }
  // Empties the member set and returns who was in it.
  std::vector<PlayerPtr> TakePlayers() {
    std::lock_guard lock(mutex_);
    std::vector<PlayerPtr> all(players_.begin(), players_.end());
    players_.clear();
    return all;
  }
  [[nodiscard]] std::int32_t SceneNumber() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::int32_t>(players_.size());
  }
  [[nodiscard]] bool IsFull() const { return SceneNumber() >= sceneCapacity; }

  // ---- operations ----
  void AddOperation(const std::string& func, const RpcPars& pars) { AddOperation(NetCmd::CallRpc, func, pars); }
  void AddOperation(std::uint8_t cmd, const std::string& func, const RpcPars& pars) {
    AddOperation(Operation(cmd, NetConvert::Serialize(func, pars)));
  }
  void AddOperation(Operation opt) { queue_.Add(std::move(opt), index.load() + 1); }
  void AddOperations(const std::vector<Operation>& opts) {
    for (const Operation& op : opts) AddOperation(op);
  }
  [[nodiscard]] std::int32_t operationCount() const { return queue_.operationCount(); }

  // One update of the scene, called by the application: counts `index` up, runs every
  // member's OnUpdate and multicasts the queued operations to the members as batches of
  // `cmd` (OperationSync by default), in the order they were queued.
  virtual void Update(IServerSendHandle<Player>& handle, std::uint8_t cmd = NetCmd::OperationSync) {
    const std::int64_t frame = ++index;
    const std::vector<PlayerPtr> members = GetPlayers();
    for (const PlayerPtr& p : members) p->OnUpdate();
    for (const OperationList& batch : queue_.TakeAll(frame))
      handle.Multicast(members, cmd, BuildOperationSyncPayload(batch));
  }

  std::int32_t sceneCapacity = 0;
  std::atomic<NetState> state{NetState::Idle};
  std::atomic<std::int64_t> index{0};

 private:
  mutable std::mutex mutex_;
  std::unordered_set<PlayerPtr> players_;
  OperationQueue queue_;
};

}  // namespace net::server

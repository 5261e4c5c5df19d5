#pragma once
// NetPlayer: one connected (or waiting) endpoint on the server; the application derives its
// player type from it and overrides the hooks. Records are shared-owned by the server's maps,
// so a record removed on one thread stays valid for a thread still sending to it.
// Identifier and scene are read and written from any thread through their accessors; the
// reliable-transfer lists are guarded by `rtLock`. A TCP player's stream reassembly lives with
// its connection (`Client`).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "net/server/operation_queue.h"
#include "net/server/player_connection.h"
#include "net/share/buffers.h"
#include "net/share/netconvert.h"
#include "net/share/rpc.h"

namespace net::server {

inline constexpr const char* kDefaultSceneName = "MainScene";

class NetPlayer : public std::enable_shared_from_this<NetPlayer> {
 public:
  NetPlayer() = default;
  // A TCP player: `Client` is the connection and `RemotePoint` its remote end.
  explicit NetPlayer(std::shared_ptr<PlayerConnection> client);
  explicit NetPlayer(EndPoint remotePoint);
  virtual ~NetPlayer();
  NetPlayer(const NetPlayer&) = delete;
  NetPlayer& operator=(const NetPlayer&) = delete;

  // Closes the connection (with its reassembly buffer), empties both reliable-transfer lists
  // and the operation queue. Identifier and scene name stay.
  void Dispose();

  // ---- hooks (base behaviour in the comments) ----
  // The player to admit for a request from an unknown endpoint: this record.
  virtual std::shared_ptr<NetPlayer> OnUnClientRequest(std::uint8_t cmd, std::span<const std::uint8_t> buffer,
                                                       std::int32_t index, std::int32_t count);
  // A frame with a command the server does not handle itself: nothing.
  virtual void OnRevdCustomBuffer(std::uint8_t cmd, std::span<const std::uint8_t> buffer, std::int32_t index,
                                  std::int32_t count);
  // A raw reliable transfer on the private channel completed: nothing.
  virtual void OnRevdRTDataBuffer(const Bytes& buffer);
  // The player has been removed from the server: nothing.
  virtual void OnRemoveClient();
  // Runs the private handler `func` with `pars`; false (and a log line) when it is missing or
  // fails.
  virtual bool OnRpcExecute(const std::string& func, const RpcPars& pars);
  bool ExecuteRpc(const std::string& func, const RpcPars& pars) { return OnRpcExecute(func, pars); }
  // Called for every member at each Update of its scene: nothing.
  virtual void OnUpdate();

  // ---- private procedure table ----
  // Files every marked function of `target` under its bare name. Without `append`, a target
  // that has handlers in the table already is not registered again. A name taken already is
  // the error "添加客户端私有Rpc错误！..." (logged; false).
  template <class T>
  bool AddRpc(const std::shared_ptr<T>& target, bool append) {
    if (!target) return false;
    if (!append) {
      for (const auto& m : RpcMethodsOf<std::remove_const_t<T>>()) {
        const auto found = Rpcs.Find(m->name);
        if (found && found->OwnedBy(target)) return true;
      }
    }
    return Rpcs.AddRpcHandle(target);
  }
  // Files `target`'s handlers one by one; a name taken already is skipped with the warning
  // "Rpc函数冲突(同名): ...". Returns the number filed.
  template <class T>
  std::size_t AddRpcHandle(const std::shared_ptr<T>& target) {
    RpcNameTable handlers;
    if (!handlers.AddRpcHandle(target)) return 0;
    return Rpcs.CopyFrom(handlers);
  }
  template <class T>
  void RemoveRpc(const std::shared_ptr<T>& target) {
    Rpcs.RemoveRpc(target);
  }

  // ---- identity and scene ----
  [[nodiscard]] std::string playerID() const;
  void SetPlayerID(std::string id);
  [[nodiscard]] std::string sceneID() const;
  // The scene record the player is in; nullptr when in none.
  [[nodiscard]] std::shared_ptr<void> Scene() const;
  // Sets both the scene name and the record (empty name and nullptr: in no scene).
  void SetScene(std::string sceneID, const std::shared_ptr<void>& scene);
  // Only the name; the record stays.
  void SetSceneID(std::string sceneID);

  // ---- fields ----
  std::shared_ptr<PlayerConnection> Client;  // TCP only
  EndPoint RemotePoint;                      // set before the record is shared
  RpcNameTable Rpcs;
  std::chrono::system_clock::time_point LastTime{};  // an unknown client's deadline
  std::atomic<std::uint8_t> heart{0};

  std::mutex rtLock;                     // guards the two lists below
  std::deque<SendRTBuffer> sendRTList;   // outgoing, the first one active
  std::vector<RevdRTBuffer> revdRTList;  // incoming, at most one

  OperationQueue operations;      // waiting for the next sync pass
  JsonExclusions jsonExclusions;  // what decoding this player's frames learned

 private:
  mutable std::mutex idLock_;
  std::string playerID_;
  std::string sceneID_ = kDefaultSceneName;
  std::weak_ptr<void> scene_;
};

}  // namespace net::server

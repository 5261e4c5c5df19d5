#pragma once
// ServerDataBase<Player>: the server's persistent player store. An in-memory map of records by
// identifier (`playerID`), each record kept as base + "Data/" + name + "/PlayerInfo.data", where
// name is the identifier made safe for a directory name (store_files::EncodeName). The file
// holds NetConvert's encoding of the one-element argument array [record].
//
// Safe from any thread. The map holds copies: change a record with Set and write it with Save.
// File work runs on the store's own background thread, one task after another in the order
// asked, so overlapping saves of one record never mix their bytes (the last one asked wins);
// every file task returns a future that is ready when it has run and rethrows its failure.

#include <concepts>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "net/share/netconvert.h"
#include "net/share/type_registry.h"
#include "net/server/store_files.h"
#include "net/server/task_queue.h"

namespace net::server {

// A record the store can keep: copyable, registered with the type registry, with an identifier.
template <class P>
concept StoredPlayer =
    std::copyable<P> && std::default_initializable<P> && std::same_as<decltype(P::playerID), std::string>;

template <StoredPlayer Player>
class ServerDataBase {
 public:
  using Task = std::shared_future<void>;
  using LastHandle = std::function<void(const Player&)>;
  // Receives the text of each file that fails to load.
  using FailureReport = std::function<void(const std::string&)>;

  static constexpr const char* PlayersPath = "Data/";
  static constexpr const char* PlayerFileName = "PlayerInfo.data";

  // `baseDirectory` is where "Data/" lives. Load failures go to `report`, standard output
  // when none is given.
  explicit ServerDataBase(std::filesystem::path baseDirectory, FailureReport report = {})
      : dataDirectory_(std::move(baseDirectory) / "Data"),
        report_(report ? std::move(report) : [](const std::string& text) { std::cout << text << std::endl; }) {}

  // The record of `playerID`; throws std::out_of_range for an unknown identifier.
  [[nodiscard]] Player operator[](const std::string& playerID) const {
    std::lock_guard lock(mutex_);
    return PlayerInfos.at(playerID);
  }
  // Stores or replaces the entry (the file is not written).
  void Set(const std::string& playerID, Player player) {
    std::lock_guard lock(mutex_);
    PlayerInfos.insert_or_assign(playerID, std::move(player));
  }
  [[nodiscard]] std::optional<Player> Find(const std::string& playerID) const {
    std::lock_guard lock(mutex_);
    const auto it = PlayerInfos.find(playerID);
    if (it == PlayerInfos.end()) return std::nullopt;
    return it->second;
  }
  [[nodiscard]] std::vector<Player> Players() const {
    std::lock_guard lock(mutex_);
    std::vector<Player> all;
    all.reserve(PlayerInfos.size());
    for (const auto& [id, player] : PlayerInfos) all.push_back(player);
    return all;
  }

  // Adds the entry unless the identifier is present; false when it was.
  bool AddPlayer(const Player& player) { return AddPlayer(player.playerID, player); }
  bool AddPlayer(const std::string& playerID, const Player& player) {
    std::lock_guard lock(mutex_);
    return PlayerInfos.emplace(playerID, player).second;
  }
  [[nodiscard]] bool Contains(const std::string& playerID) const {
    std::lock_guard lock(mutex_);
    return PlayerInfos.contains(playerID);
  }
  [[nodiscard]] bool HasAccout(const std::string& playerID) const { return Contains(playerID); }

  Task Load() { return LoadAsync({}); }
  Task Load(LastHandle lastHandle) { return LoadAsync(std::move(lastHandle)); }
  // Reads every "PlayerInfo.data" under the store directory (creating the directory first).
  // Each record goes to `lastHandle`, then into the map unless its identifier is present; a
  // file that cannot be read or decoded is reported and skipped.
  Task LoadAsync(LastHandle lastHandle) {
    return worker_.Post([this, lastHandle = std::move(lastHandle)] {
      std::filesystem::create_directories(dataDirectory_);
      for (const auto& file : store_files::FindFiles(dataDirectory_, PlayerFileName)) {
        try {
          Player player = Decode(store_files::ReadAll(file));
          if (lastHandle) lastHandle(player);
          AddPlayer(player);
        } catch (const std::exception& error) {
          report_(file.string() + ": " + error.what());
        }
      }
    });
  }

  // Writes one record. Throws std::invalid_argument at once, creating nothing, when its
  // identifier is empty. The task fails (leaving the previous file intact) when the record
  // cannot be encoded or written.
  Task Save(const Player& player) {
    if (player.playerID.empty())
      throw std::invalid_argument("NetPlayer的playerID字段必须赋值，playerID就是Account的基值");
    return worker_.Post([this, player] { Write(player); });
  }
  // Writes every record of the map, one after another; the first failure ends the task.
  Task SaveAll() {
    return worker_.Post([this, all = Players()] {
      for (const Player& player : all)
        if (!player.playerID.empty()) Write(player);
    });
  }
  // Deletes the record's directory with all it holds; only ever that directory.
  Task Delete(const Player& player) {
    return worker_.Post(
        [this, name = store_files::EncodeName(player.playerID)] { store_files::RemoveEntry(dataDirectory_, name); });
  }

  // Removes the entry, then deletes the removed record's files. Nothing happens (and the
  // returned task is ready) for an unknown identifier.
  Task Remove(const Player& player) { return Remove(player.playerID); }
  Task Remove(const std::string& playerID) {
    std::optional<Player> removed;
    {
      std::lock_guard lock(mutex_);
      const auto it = PlayerInfos.find(playerID);
      if (it != PlayerInfos.end()) {
        removed = std::move(it->second);
        PlayerInfos.erase(it);
      }
    }
    if (!removed) {
      std::promise<void> none;
      none.set_value();
      return none.get_future().share();
    }
    return Delete(*removed);
  }

  [[nodiscard]] const std::filesystem::path& DataDirectory() const { return dataDirectory_; }
  // Where the record of `playerID` is kept.
  [[nodiscard]] std::filesystem::path PlayerFile(const std::string& playerID) const {
    return dataDirectory_ / store_files::EncodeName(playerID) / PlayerFileName;
  }

 private:
  static Bytes Encode(const Player& player) {
    Bytes bytes = NetConvert::Serialize(std::vector<Value>{ToValue(player)});
    if (bytes.empty()) throw std::runtime_error("the record of '" + player.playerID + "' cannot be encoded");
    return bytes;
  }
  static Player Decode(const Bytes& bytes) {
    FuncData call;
    std::string error;
    if (!NetConvert::TryDeserialize(bytes, call, &error))
      throw std::runtime_error(error.empty() ? "not a call encoding" : error);
    Player player;
    if (call.pars.empty() || !FromValue(call.pars.front(), player))
      throw std::runtime_error("the file holds no player record");
    return player;
  }
  void Write(const Player& player) {
    const Bytes bytes = Encode(player);
    const std::filesystem::path file = PlayerFile(player.playerID);
    std::filesystem::create_directories(file.parent_path());
    store_files::ReplaceFile(file, bytes);
  }

  mutable std::mutex mutex_;
  std::map<std::string, Player> PlayerInfos;
  const std::filesystem::path dataDirectory_;
  const FailureReport report_;
  TaskQueue worker_{1, "PlayerStore"};  // last: its thread stops before the members it uses go
};

}  // namespace net::server

#pragma once
// FileAccountStore: accounts in the player store's files under the server's data directory
// (data + "Data/" + account + "/PlayerInfo.data"), all held in memory once loaded. Each call
// returns once its file work is on disk; writes run one at a time, so memory and disk agree.
// Any thread.

#include <filesystem>
#include <functional>
#include <mutex>

#include "apps/idle_server/account_store.h"
#include "net/server/server_data_base.h"

namespace idle_server {

class FileAccountStore final : public AccountStore {
 public:
  // Loads every record under `dataDirectory`; files that fail to load are reported to
  // `report` (one text each) and skipped.
  FileAccountStore(const std::filesystem::path& dataDirectory, std::function<void(const std::string&)> report);

  [[nodiscard]] std::optional<AccountRecord> Load(const std::string& account) override;
  [[nodiscard]] bool Create(const AccountRecord& record) override;
  void Save(const AccountRecord& record) override;
  void Delete(const std::string& account) override;

  [[nodiscard]] std::size_t Count() const { return store_.Players().size(); }

 private:
  net::server::ServerDataBase<AccountRecord> store_;
  std::mutex writeLock_;  // one write (and its map update) at a time
};

}  // namespace idle_server

/*
 * Keeps the records in a map under their playerID. Each operation takes the mutex and then calls
 * Check before it touches the map, so a call that throws StoreUnavailable changes nothing.
 */
#pragma once
// An AccountStore in memory for the service's tests; `down` makes every call fail as a lost
// database would.

#include <atomic>
#include <map>
#include <mutex>

#include "apps/idle_server/account_store.h"

namespace idle_server::test {

class MemoryAccountStore final : public AccountStore {
 public:
  std::optional<AccountRecord> Load(const std::string& account) override {
    std::lock_guard lock(mutex_);
    Check();
    const auto it = records_.find(account);
    if (it == records_.end()) return std::nullopt;
    return it->second;
  }
  bool Create(const AccountRecord& record) override {
    std::lock_guard lock(mutex_);
    Check();
    // emplace leaves an existing record alone and reports false, so the first creator wins.
    return records_.emplace(record.playerID, record).second;
  }
  void Save(const AccountRecord& record) override {
    std::lock_guard lock(mutex_);
    Check();
    // Replaces the record, or adds it when there is none.
    records_[record.playerID] = record;
  }
  void Delete(const std::string& account) override {
    std::lock_guard lock(mutex_);
    Check();
    records_.erase(account);
  }

  // Atomic, since a test may flip it without holding the mutex.
  std::atomic<bool> down{false};

 private:
  void Check() const {
    if (down) throw StoreUnavailable("store down");
  }
  std::mutex mutex_;
  std::map<std::string, AccountRecord> records_;
};

}  // namespace idle_server::test

/*
 * Keeps accounts in the player store's files and waits for each file task, so callers see a
 * finished result or StoreUnavailable. Create, Save and Delete take one lock and run one at a
 * time; Load looks up the store without it.
 */
#include "apps/idle_server/file_account_store.h"

namespace idle_server {
namespace {

// Waits for a file task; its failure becomes StoreUnavailable.
void Await(const net::server::ServerDataBase<AccountRecord>::Task& task, const char* what) {
  try {
    task.get();
  } catch (const std::exception& error) {
    throw StoreUnavailable(std::string(what) + ": " + error.what());
  }
}

}  // namespace

FileAccountStore::FileAccountStore(const std::filesystem::path& dataDirectory,
                                   std::function<void(const std::string&)> report)
    : store_((RegisterAccountRecord(), dataDirectory), std::move(report)) {
  Await(store_.Load(), "loading the accounts");
}

std::optional<AccountRecord> FileAccountStore::Load(const std::string& account) { return store_.Find(account); }

bool FileAccountStore::Create(const AccountRecord& record) {
  if (record.playerID.empty()) throw StoreUnavailable("an account needs a name");
  std::lock_guard lock(writeLock_);
  if (!store_.AddPlayer(record)) return false;
  try {
    Await(store_.Save(record), "writing a new account");
  } catch (...) {
    // The record was added before its write, so a failed write takes it out again and the name can
    // be registered later; the original error is then passed on.
    store_.Remove(record.playerID).wait();  // the account had no files before
    throw;
  }
  return true;
}

void FileAccountStore::Save(const AccountRecord& record) {
  if (record.playerID.empty()) throw StoreUnavailable("an account needs a name");
  std::lock_guard lock(writeLock_);
  // If the write throws, Set is not reached and Load keeps returning the previous record.
  Await(store_.Save(record), "writing an account");
  store_.Set(record.playerID, record);  // only what is on disk is served
}

void FileAccountStore::Delete(const std::string& account) {
  std::lock_guard lock(writeLock_);
  Await(store_.Remove(account), "deleting an account");
}

}  // namespace idle_server

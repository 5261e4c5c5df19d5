/*
 * Decides the outcome of registering, logging in and moving cloud saves, using the store, hasher
 * and clocks it is given. Register and Login put the account name into the Session; SaveData and
 * LoadData take the account from there, so they work only after one of those succeeded. Store
 * exceptions are caught and logged, and become a busy text or, for LoadData, empty bytes.
 */
#include "apps/idle_server/account_service.h"

#include "apps/idle_server/account_texts.h"

namespace idle_server {

AccountService::AccountService(Collaborators c, LoginLimits limits) : c_(std::move(c)), throttle_(limits) {}

std::int64_t AccountService::DefaultUnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string AccountService::Register(Session& session, const std::string& nickname, const std::string& account,
                                     const std::string& password) {
  if (account.empty() || password.empty()) return texts::kEmptyCredentials;
  try {
    // This early look spares the slow hash when the name is taken; it does not reserve the name.
    if (c_.store.Load(account)) {
      c_.log("注册失败，账号已存在: " + account);
      return texts::kAccountExists;
    }
    AccountRecord record;
    record.playerID = account;
    record.nickName = nickname;
    record.passwordHash = c_.hasher.Hash(password);
    // Create is what settles a race: if two calls for one name both passed the check above, one
    // gets false here and is told the account exists.
    if (!c_.store.Create(record)) {
      c_.log("注册失败，账号已存在: " + account);
      return texts::kAccountExists;
    }
  } catch (const std::exception& error) {
    c_.log("注册失败: " + account + ": " + error.what());
    return texts::kBusy;
  }
  // Login follows only once the record is stored, so a failed registration leaves the session as
  // it was.
  session.LogIn(account);
  c_.log("注册成功: " + account);
  return texts::kRegistered;
}

std::pair<bool, std::string> AccountService::Login(Session& session, const std::string& account,
                                                   const std::string& password) {
  // One reading serves both the lock check and the failure record, so time spent verifying does
  // not shift the attempt.
  const auto now = c_.steadyNow();
  if (throttle_.IsLocked(account, now)) {
    c_.log("登录被拒，尝试次数过多: " + account);
    return {false, texts::kTooManyAttempts};
  }
  std::optional<AccountRecord> record;
  try {
    record = c_.store.Load(account);
  } catch (const std::exception& error) {
    c_.log("登录失败: " + account + ": " + error.what());
    // A store failure returns before the throttle is told, so it does not count as a wrong
    // attempt.
    return {false, texts::kBusy};
  }
  // An unknown account counts as a failed attempt and gets the same answer as a wrong password.
  if (!record || !c_.hasher.Verify(record->passwordHash, password)) {
    throttle_.Failed(account, now);
    c_.log("登录失败，账号或密码错误: " + account);
    return {false, texts::kWrongCredentials};
  }
  throttle_.Succeeded(account);
  session.LogIn(account);
  c_.log("登录成功: " + account);
  return {true, texts::kLoggedIn};
}

std::string AccountService::SaveData(const Session& session, const std::vector<std::uint8_t>& bytes) {
  const auto account = session.Account();
  if (!account) {
    c_.log("上传被拒，未登录");
    return texts::kLoginFirst;
  }
  if (!c_.isValidSave(bytes)) {
    c_.log("上传被拒，存档无效: " + *account + " (" + std::to_string(bytes.size()) + " 字节)");
    return texts::kInvalidSave;
  }
  try {
    std::optional<AccountRecord> record = c_.store.Load(*account);
    // Caught just below, so the player gets the busy text.
    if (!record) throw StoreUnavailable("the account is gone");
    // Save replaces the whole record, so the stored one is loaded first and only the save and its
    // time are changed; name and password hash carry over.
    record->saveData = bytes;
    record->saveTime = c_.unixNow();
    c_.store.Save(*record);
  } catch (const std::exception& error) {
    c_.log("上传失败: " + *account + ": " + error.what());
    return texts::kBusy;
  }
  c_.log("上传成功: " + *account + " (" + std::to_string(bytes.size()) + " 字节)");
  return texts::kUploaded;
}

std::vector<std::uint8_t> AccountService::LoadData(const Session& session) {
  const auto account = session.Account();
  if (!account) return {};
  try {
    const std::optional<AccountRecord> record = c_.store.Load(*account);
    return record ? record->saveData : std::vector<std::uint8_t>{};
  } catch (const std::exception& error) {
    c_.log("下载失败: " + *account + ": " + error.what());
    return {};
  }
}

}  // namespace idle_server

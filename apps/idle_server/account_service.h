#pragma once
// AccountService: the game server's accounts and cloud save, apart from any socket: "Register",
// "Login", "SaveData" and "LoadData" with the replies the game shows. A Session is one
// connection's login state; the caller keeps one per connection. Any thread; calls for
// different sessions may run at once.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/idle_server/account_store.h"
#include "apps/idle_server/login_throttle.h"
#include "apps/idle_server/password_hasher.h"

namespace idle_server {

// One connection's login: the account it is logged in as, if any.
class Session {
 public:
  [[nodiscard]] std::optional<std::string> Account() const {
    std::lock_guard lock(mutex_);
    return account_;
  }
  void LogIn(std::string account) {
    std::lock_guard lock(mutex_);
    account_ = std::move(account);
  }

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> account_;
};

class AccountService {
 public:
  struct Collaborators {
    AccountStore& store;
    const PasswordHasher& hasher;
    std::function<bool(const std::vector<std::uint8_t>&)> isValidSave;
    std::function<void(const std::string&)> log;  // one line per event; never a secret
    // Wall clock for save stamps (seconds since 1970) and a steady clock for the throttle.
    std::function<std::int64_t()> unixNow = DefaultUnixNow;
    std::function<LoginThrottle::Clock::time_point()> steadyNow = LoginThrottle::Clock::now;
  };
  AccountService(Collaborators c, LoginLimits limits = {});

  // "RegisterCallback"'s text: registered (and `session` logged in), exists, empty, or busy.
  [[nodiscard]] std::string Register(Session& session, const std::string& nickname, const std::string& account,
                                     const std::string& password);
  // "LoginCallback"'s pair.
  [[nodiscard]] std::pair<bool, std::string> Login(Session& session, const std::string& account,
                                                   const std::string& password);
  // "SaveCallback"'s text; the bytes are stored only when it is "上传成功".
  [[nodiscard]] std::string SaveData(const Session& session, const std::vector<std::uint8_t>& bytes);
  // "LoadDataCallBack"'s bytes: the stored save; empty without login, save or store.
  [[nodiscard]] std::vector<std::uint8_t> LoadData(const Session& session);

  static std::int64_t DefaultUnixNow();

 private:
  Collaborators c_;
  LoginThrottle throttle_;
};

}  // namespace idle_server

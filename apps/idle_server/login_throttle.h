#pragma once
// LoginThrottle: after `maxFailures` failed logins of one account within `window`, further
// attempts for that account are refused for `lockout`. Times come from the caller, so tests
// script them. Any thread.

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace idle_server {

struct LoginLimits {
  int maxFailures = 5;
  std::chrono::steady_clock::duration window = std::chrono::minutes(1);
  std::chrono::steady_clock::duration lockout = std::chrono::minutes(1);
};

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  using Limits = LoginLimits;

  explicit LoginThrottle(Limits limits = {}) : limits_(limits) {}

  // Whether `account` is locked out at `now` (an attempt then is not checked at all).
  [[nodiscard]] bool IsLocked(const std::string& account, Clock::time_point now);
  // A failed attempt; the one that reaches the limit starts the lockout.
  void Failed(const std::string& account, Clock::time_point now);
  // A successful login forgets the account's failures.
  void Succeeded(const std::string& account);

  // Accounts with failures or a lockout still counted (bounded by pruning of expired ones).
  [[nodiscard]] std::size_t Tracked();

 private:
  struct Entry {
    std::deque<Clock::time_point> failures;  // within the window, oldest first
    Clock::time_point lockedUntil{};
  };
  void Forget(Entry& e, Clock::time_point now) const;
  void Prune(Clock::time_point now);

  Limits limits_;
  std::mutex mutex_;
  std::map<std::string, Entry> accounts_;
  static constexpr std::size_t kPruneAbove = 1024;  // accounts tracked before the first sweep
  std::size_t pruneAt_ = kPruneAbove;               // size at which expired ones are swept next
};

}  // namespace idle_server

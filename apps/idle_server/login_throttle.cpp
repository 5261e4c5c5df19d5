/*
 * Counts failures per account in a sliding window and turns a full window into a lockout. One
 * mutex guards the map; Forget and Prune rely on their caller holding it.
 */
#include "apps/idle_server/login_throttle.h"

#include <algorithm>

namespace idle_server {
void LoginThrottle::Forget(Entry& e, Clock::time_point now) const {
  while (!e.failures.empty() && now - e.failures.front() >= limits_.window) e.failures.pop_front();
}

void LoginThrottle::Prune(Clock::time_point now) {
  for (auto it = accounts_.begin(); it != accounts_.end();) {
    Forget(it->second, now);
    if (it->second.failures.empty() && it->second.lockedUntil <= now) it = accounts_.erase(it);
    else ++it;
  }
}

bool LoginThrottle::IsLocked(const std::string& account, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  const auto it = accounts_.find(account);
  return it != accounts_.end() && now < it->second.lockedUntil;
}

void LoginThrottle::Failed(const std::string& account, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (accounts_.size() >= pruneAt_) {
    Prune(now);
    // With 300 accounts left the next sweep comes at 1024; with 3000 left, at 6000.
    pruneAt_ = std::max(kPruneAbove, 2 * accounts_.size());  // each sweep pays for itself
  }
  Entry& e = accounts_[account];
  Forget(e, now);
  e.failures.push_back(now);
  if (static_cast<int>(e.failures.size()) >= limits_.maxFailures) {
    e.lockedUntil = now + limits_.lockout;
    // The count starts afresh after a lockout: with maxFailures at 5, five new failures are needed
    // to lock the account again.
    e.failures.clear();
  }
}

void LoginThrottle::Succeeded(const std::string& account) {
  std::lock_guard lock(mutex_);
  accounts_.erase(account);
}

std::size_t LoginThrottle::Tracked() {
  std::lock_guard lock(mutex_);
  return accounts_.size();
}

}  // namespace idle_server

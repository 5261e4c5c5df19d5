#pragma once
// ConcurrentMap: the server's player and scene maps. One lock per map guards every access;
// walks take a copy of the entries first, so handlers run outside the lock and the map may
// grow or shrink while a walk is under way. Values are shared-owned. Any thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace net::server {

template <class Key, class T, class Hash = std::hash<Key>>
class ConcurrentMap {
 public:
  using Ptr = std::shared_ptr<T>;
  using Entries = std::vector<std::pair<Key, Ptr>>;

  // Adds the entry unless the key is present; false (and the map unchanged) when it is.
  bool TryAdd(const Key& key, Ptr value) {
    std::lock_guard lock(mutex_);
    return map_.emplace(key, std::move(value)).second;
  }
  // Adds the entry only while the map holds fewer than `limit` entries and lacks the key.
  bool TryAddBelow(const Key& key, Ptr value, std::size_t limit) {
    std::lock_guard lock(mutex_);
    if (map_.size() >= limit) return false;
    return map_.emplace(key, std::move(value)).second;
  }
  // The removed value; nullptr when the key was absent.
  Ptr TryRemove(const Key& key) {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    Ptr value = std::move(it->second);
    map_.erase(it);
    return value;
  }
  // Removes the entry only while it still maps to `value`.
  bool TryRemove(const Key& key, const Ptr& value) {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end() || it->second != value) return false;
    map_.erase(it);
    return true;
  }
  // The value, or nullptr.
  [[nodiscard]] Ptr Get(const Key& key) const {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second;
  }
  [[nodiscard]] bool Contains(const Key& key) const {
    std::lock_guard lock(mutex_);
    return map_.contains(key);
  }
  [[nodiscard]] std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return map_.size();
  }
  // A copy of the entries at this moment.
  [[nodiscard]] Entries Snapshot() const {
    std::lock_guard lock(mutex_);
    return Entries(map_.begin(), map_.end());
  }
  // A copy of the values at this moment.
  [[nodiscard]] std::vector<Ptr> Values() const {
    std::lock_guard lock(mutex_);
    std::vector<Ptr> values;
    values.reserve(map_.size());
    for (const auto& [key, value] : map_) values.push_back(value);
    return values;
  }
  // Empties the map and returns what it held.
  Entries TakeAll() {
    std::lock_guard lock(mutex_);
    Entries all(map_.begin(), map_.end());
    map_.clear();
    return all;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<Key, Ptr, Hash> map_;
};

}  // namespace net::server

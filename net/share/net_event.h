#pragma once
// An event of the network framework: subscribers are called in subscription order; changing the
// list swaps a whole new list in, so a running Invoke keeps the list it started with.
// Any thread may subscribe, unsubscribe or invoke.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace net {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a free-function subscriber (it is never swept). Returns its id, 0 for an empty handler.
  SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), {}, false); }

  // Adds a subscriber bound to `owner`; Sweep drops it once the owner is gone.
  template <class T>
  SubscriptionId Subscribe(const std::shared_ptr<T>& owner, Handler handler) {
    if (!owner) return 0;
    return Add(std::move(handler), std::weak_ptr<const void>(owner), true);
  }

  // Removes one subscriber. Returns false when the id is not subscribed.
  bool Unsubscribe(SubscriptionId id) {
    return Change([id](std::vector<Entry>& list) {
      return std::erase_if(list, [id](const Entry& e) { return e.id == id; }) > 0;
    });
  }

  // Drops subscribers whose function is empty or whose owner no longer exists.
  // Returns how many were dropped.
  std::size_t Sweep() {
    std::size_t dropped = 0;
    Change([&dropped](std::vector<Entry>& list) {
      dropped = std::erase_if(list, [](const Entry& e) { return !e.handler || (e.hasOwner && e.owner.expired()); });
      return dropped > 0;
    });
    return dropped;
  }

  void Clear() {
    Change([](std::vector<Entry>& list) {
      const bool had = !list.empty();
      list.clear();
      return had;
    });
  }

  [[nodiscard]] bool HasSubscribers() const { return !Snapshot()->empty(); }
  [[nodiscard]] std::size_t Count() const { return Snapshot()->size(); }

  // Calls every subscriber of the current list on the calling thread. Exceptions propagate.
  void Invoke(Args... args) const {
    const auto list = Snapshot();
    for (const Entry& e : *list) {
      if (e.hasOwner && e.owner.expired()) continue;
      if (e.handler) e.handler(args...);
    }
  }

 private:
  struct Entry {
    SubscriptionId id = 0;
    Handler handler;
    std::weak_ptr<const void> owner;
    bool hasOwner = false;
  };
  using List = std::shared_ptr<const std::vector<Entry>>;

  SubscriptionId Add(Handler handler, std::weak_ptr<const void> owner, bool hasOwner) {
    if (!handler) return 0;
    SubscriptionId id = 0;
    Change([&](std::vector<Entry>& list) {
      id = ++lastId_;
      list.push_back(Entry{id, std::move(handler), std::move(owner), hasOwner});
      return true;
    });
    return id;
  }

  // Copies the list, lets `edit` change the copy and swaps it in when `edit` returns true.
  template <class Edit>
  bool Change(Edit&& edit) {
    std::lock_guard lock(mutex_);
    auto copy = std::make_shared<std::vector<Entry>>(*list_);
    if (!edit(*copy)) return false;
    list_ = std::move(copy);
    return true;
  }

  [[nodiscard]] List Snapshot() const {
    std::lock_guard lock(mutex_);
    return list_;
  }

  mutable std::mutex mutex_;
  List list_ = std::make_shared<const std::vector<Entry>>();
  SubscriptionId lastId_ = 0;
};

}  // namespace net

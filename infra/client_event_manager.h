/*
 * Stores listeners type-erased in std::any, one vector per event, and recovers the concrete
 * callback type when an event fires. The first entry of a chain fixes the type for the rest:
 * adding and removing compare against it, while Trigger casts to the type built from its own
 * arguments. Callbacks run synchronously in registration order.
 */
#pragma once
// Typed events keyed by EventID: each event has one chain of listeners that all share one
// callback type (0 to 4 argument types). Mismatched listeners and triggers are logged and
// refused. Reached through ClientEventDispatcher; main thread only.

#include <any>
#include <cstddef>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "infra/event_callback.h"
#include "infra/event_id.h"
#include "infra/event_type_names.h"

namespace infra {

class ClienEventManager {
 public:
  // Duplicates are kept, so a listener added twice is called twice. A chain emptied by removals
  // accepts a different callback type again.
  template <class... Args>
  void AddEventListener(EventID eventID, const EventCallback<Args...>& listener) {
    auto& chain = dicEvents[eventID];
    const std::type_index type = typeid(EventCallback<Args...>);
    const std::string typeName = EventTypeNames::CallbackName<Args...>();
    if (!chain.empty() && chain.front().type != type) {
      LogListenerType(eventID, HandleType::Add, typeName, chain.front().typeName);
      return;
    }
    chain.push_back(Entry{type, typeName, listener.Key(), std::any(listener)});
  }

  // Removes the last registration of `listener` (same owner and function); the entry stays.
  template <class... Args>
  void RemoveEventListener(EventID eventID, const EventCallback<Args...>& listener) {
    const auto it = dicEvents.find(eventID);
    if (it == dicEvents.end()) return;
    auto& chain = it->second;
    if (!chain.empty() && chain.front().type != std::type_index(typeid(EventCallback<Args...>))) {
      LogListenerType(eventID, HandleType::Remove, EventTypeNames::CallbackName<Args...>(), chain.front().typeName);
      return;
    }
    // Walks backwards to find the latest duplicate first. The test reads i before decrementing it,
    // so size 3 visits 2, 1, 0 and size 0 visits nothing.
    for (std::size_t i = chain.size(); i-- > 0;) {
      if (chain[i].key == listener.Key()) {
        chain.erase(chain.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void TriggerEvent(EventID eventID) { Trigger(eventID); }
  // Argument types are deduced by value and must match exactly: an int reaches EventCallback<int>
  // but not EventCallback<float>, and a string literal arrives as const char*, not std::string.
  template <class T>
  void TriggerEvent(EventID eventID, T p) {
    Trigger<T>(eventID, std::move(p));
  }
  template <class T0, class T1>
  void TriggerEvent(EventID eventID, T0 p0, T1 p1) {
    Trigger<T0, T1>(eventID, std::move(p0), std::move(p1));
  }
  template <class T0, class T1, class T2>
  void TriggerEvent(EventID eventID, T0 p0, T1 p1, T2 p2) {
    Trigger<T0, T1, T2>(eventID, std::move(p0), std::move(p1), std::move(p2));
  }
  template <class T0, class T1, class T2, class T3>
  void TriggerEvvent(EventID eventID, T0 p0, T1 p1, T2 p2, T3 p3) {
    Trigger<T0, T1, T2, T3>(eventID, std::move(p0), std::move(p1), std::move(p2), std::move(p3));
  }

  // Stays true after the last listener is removed, until Clear; ListenerCount tells whether anyone
  // listens.
  [[nodiscard]] bool HasEvent(EventID eventID) const { return dicEvents.count(eventID) != 0; }
  // Listeners in the event's chain; 0 when it has no entry.
  [[nodiscard]] std::size_t ListenerCount(EventID eventID) const {
    const auto it = dicEvents.find(eventID);
    return it == dicEvents.end() ? 0 : it->second.size();
  }
  void Clear() { dicEvents.clear(); }

 private:
  // The key finds an entry for removal without unpacking the callback; typeName serves only the
  // messages.
  struct Entry {
    std::type_index type;
    std::string typeName;
    CallbackKey key;
    std::any callback;  // EventCallback<Args...>
  };

  template <class... Args>
  void Trigger(EventID eventID, Args... args) {
    const auto it = dicEvents.find(eventID);
    if (it == dicEvents.end() || it->second.empty()) return;
    // The copy lets a listener add or remove listeners without invalidating the loop. Changes show
    // at the next trigger, so one removed midway is still called in this pass.
    const std::vector<Entry> snapshot = it->second;
    for (const Entry& entry : snapshot) {
      // The pointer form of any_cast gives null on a mismatch instead of throwing. As a chain has
      // one type, a mismatch shows at the first entry, before any listener has run.
      const auto* callback = std::any_cast<EventCallback<Args...>>(&entry.callback);
      if (!callback) {
        LogTriggerType(eventID, {EventTypeNames::NameOf<Args>()...}, entry.typeName);
        return;
      }
      (*callback)(args...);
    }
  }

  static void LogListenerType(EventID eventID, HandleType handle, const std::string& offered,
                              const std::string& needed);
  static void LogTriggerType(EventID eventID, const std::vector<std::string>& given, const std::string& target);

  std::map<EventID, std::vector<Entry>> dicEvents;
};

}  // namespace infra

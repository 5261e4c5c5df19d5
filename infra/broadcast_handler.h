#pragma once
// The listener list of one broadcast channel, with the dispatch list that a broadcast walks.
// The dispatch list is rebuilt from the listeners when they changed since the last rebuild.
// Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "infra/broadcast_callback.h"

namespace infra {

class BroadcastHandler {
 public:
  void Add(BroadcastCallback act);
  // Removes every registration of `act` (same owner and function).
  void Remove(const BroadcastCallback& act);
  // Calls the dispatch list in order; the count is re-read at every step.
  void Dispatch(const std::string& key, DataBundle* bundle);

  [[nodiscard]] std::size_t ListenerCount() const { return m_listeners.size(); }

 private:
  const std::vector<BroadcastCallback>& DispatchList();

  std::vector<BroadcastCallback> m_listeners;
  std::vector<BroadcastCallback> m_dispatch;
  bool m_changed = false;
};

}  // namespace infra

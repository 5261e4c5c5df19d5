#include "infra/broadcast_handler.h"

#include <algorithm>

namespace infra {

void BroadcastHandler::Add(BroadcastCallback act) {
  m_listeners.push_back(std::move(act));
  m_changed = true;
}

void BroadcastHandler::Remove(const BroadcastCallback& act) {
  std::erase_if(m_listeners, [&](const BroadcastCallback& c) { return c.SameAs(act); });
  m_changed = true;
}

const std::vector<BroadcastCallback>& BroadcastHandler::DispatchList() {
  if (m_changed) {
    m_dispatch = m_listeners;
    m_changed = false;
  }
  return m_dispatch;
}

void BroadcastHandler::Dispatch(const std::string& key, DataBundle* bundle) {
  // A listener may broadcast on this channel again, which rebuilds the shared list: walk by
  // index and call a copy, so the callback survives a rebuild while it runs.
  DispatchList();
  for (std::size_t i = 0; i < m_dispatch.size(); ++i) {
    const BroadcastCallback callback = m_dispatch[i];
    callback(key, bundle);
  }
}

}  // namespace infra

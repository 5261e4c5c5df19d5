/*
 * Maps channel names to handlers behind static calls. A channel must be registered before
 * listeners can join it. BoradCast runs the handler's listeners synchronously and then recycles
 * the bundle, so the bundle's data is valid only during the call.
 */
#include "infra/broadcast_center.h"

namespace infra {

BroadcastCenter& BroadcastCenter::Instance() {
  static BroadcastCenter instance;
  return instance;
}

bool BroadcastCenter::registerBroadcast(const std::string& key) {
  // emplace leaves an existing handler in place, so registering a name twice loses no listeners.
  return Instance().m_callbacks.emplace(key, std::make_shared<BroadcastHandler>()).second;
}

void BroadcastCenter::removeBroadCast(const std::string& key) { Instance().m_callbacks.erase(key); }

void BroadcastCenter::clearAllBroadCasts() { Instance().m_callbacks.clear(); }

bool BroadcastCenter::addListener(const std::string& key, BroadcastCallback act) {
  auto& callbacks = Instance().m_callbacks;
  const auto it = callbacks.find(key);
  if (it == callbacks.end()) return false;
  it->second->Add(std::move(act));
  return true;
}

void BroadcastCenter::removeListener(const std::string& key, const BroadcastCallback& act) {
  auto& callbacks = Instance().m_callbacks;
  if (const auto it = callbacks.find(key); it != callbacks.end()) it->second->Remove(act);
}

void BroadcastCenter::removeAllListenersByActions(const BroadcastCallback& act) {
  // Handlers emptied here stay in the map, so their channels still accept listeners.
  for (auto& [key, handler] : Instance().m_callbacks) handler->Remove(act);
}

void BroadcastCenter::BoradCast(const std::string& key, const std::shared_ptr<DataBundle>& bundle) {
  auto& callbacks = Instance().m_callbacks;
  const auto it = callbacks.find(key);
  if (it == callbacks.end()) return;
  const std::shared_ptr<BroadcastHandler> handler = it->second;
  const std::shared_ptr<DataBundle> keep = bundle;  // a listener may drop the caller's pointer
  handler->Dispatch(key, keep.get());
  // Comes after Dispatch because recovery empties the bundle; a listener that needs a value later
  // has to copy it out.
  if (keep) keep->recovery();
}

bool BroadcastCenter::HasChannel(const std::string& key) { return Instance().m_callbacks.count(key) != 0; }

std::size_t BroadcastCenter::ListenerCount(const std::string& key) {
  const auto& callbacks = Instance().m_callbacks;
  const auto it = callbacks.find(key);
  return it == callbacks.end() ? 0 : it->second->ListenerCount();
}

}  // namespace infra

/*
 * Chooses the client an object sends through and passes its frames and transfers to that client's
 * queues. The choice is held weakly, so the object does not keep a client alive; once it has
 * expired, the next send adopts the current client.
 */
#include "net/client/components/net_behaviour.h"

#include "net/share/ndebug.h"

namespace net {

std::shared_ptr<NetClientBase> NetBehaviourBase::Handle() {
  std::lock_guard lock(mutex_);
  if (auto client = handle_.lock()) return client;
  auto current = NetClientBase::Instance();
  if (current) handle_ = current;
  return current;
}

void NetBehaviourBase::SetHandle(const std::shared_ptr<NetClientBase>& client) {
  std::lock_guard lock(mutex_);
  handle_ = client;
}

std::shared_ptr<NetClientBase> NetBehaviourBase::Target() {
  auto client = Handle();
  if (!client) NDebug::LogWarning("NetBehaviour: 没有可用的网络客户端, 数据未发送!");
  return client;
}

void NetBehaviourBase::QueueSend(SendBuffer buffer) {
  if (auto c = Target()) c->QueueFrame(std::move(buffer));
}

void NetBehaviourBase::QueueReliable(SendRTBuffer transfer) {
  if (auto c = Target()) c->QueueTransfer(std::move(transfer));
}

}  // namespace net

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

std::shared_ptr<NetClientBase> NetBehaviourBase::Target(const char* operation) {
  auto client = Handle();
  if (!client) NDebug::LogWarning(std::string(operation) + ": 没有可用的网络客户端, 数据未发送!");
  return client;
}

void NetBehaviourBase::Send(const Bytes& buffer) {
  if (auto c = Target("Send")) c->Send(buffer);
}
void NetBehaviourBase::Send(std::uint8_t cmd, const Bytes& buffer) {
  if (auto c = Target("Send")) c->Send(cmd, buffer);
}
void NetBehaviourBase::Send(const std::string& fun, const Pars& pars) {
  if (auto c = Target("Send")) c->Send(fun, pars);
}
void NetBehaviourBase::Send(std::uint8_t cmd, const std::string& fun, const Pars& pars) {
  if (auto c = Target("Send")) c->Send(cmd, fun, pars);
}
void NetBehaviourBase::CallRpc(const std::string& fun, const Pars& pars) {
  if (auto c = Target("CallRpc")) c->CallRpc(fun, pars);
}
void NetBehaviourBase::CallRpc(std::uint8_t cmd, const std::string& fun, const Pars& pars) {
  if (auto c = Target("CallRpc")) c->CallRpc(cmd, fun, pars);
}
void NetBehaviourBase::Request(const std::string& fun, const Pars& pars) {
  if (auto c = Target("Request")) c->Request(fun, pars);
}
void NetBehaviourBase::Request(std::uint8_t cmd, const std::string& fun, const Pars& pars) {
  if (auto c = Target("Request")) c->Request(cmd, fun, pars);
}
void NetBehaviourBase::SendRT(const std::string& func, const Pars& pars) {
  if (auto c = Target("SendRT")) c->SendRT(func, pars);
}
void NetBehaviourBase::SendRT(std::uint8_t cmd, const std::string& func, const Pars& pars) {
  if (auto c = Target("SendRT")) c->SendRT(cmd, func, pars);
}
void NetBehaviourBase::SendRT(std::uint8_t cmd, const std::string& func, SendRTProgress progress,
                              const Pars& pars) {
  if (auto c = Target("SendRT")) c->SendRT(cmd, func, std::move(progress), pars);
}
void NetBehaviourBase::SendRT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffers) {
  if (auto c = Target("SendRT")) c->SendRT(cmd, std::move(progress), buffers);
}
void NetBehaviourBase::SendERT(const Bytes& buffer, const std::string& func, const Pars& pars) {
  if (auto c = Target("SendERT")) c->SendERT(buffer, func, pars);
}
void NetBehaviourBase::SendERT(SendRTProgress progress, const Bytes& buffer,
                               const std::string& func, const Pars& pars) {
  if (auto c = Target("SendERT")) c->SendERT(std::move(progress), buffer, func, pars);
}
void NetBehaviourBase::SendERT(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                               const std::string& func, const Pars& pars) {
  if (auto c = Target("SendERT")) c->SendERT(cmd, std::move(progress), buffer, func, pars);
}
void NetBehaviourBase::SendERTP(const Bytes& buffer, const std::string& func,
                                const std::string& progressFunc, const Value& progressItem,
                                const Pars& pars) {
  if (auto c = Target("SendERTP")) c->SendERTP(buffer, func, progressFunc, progressItem, pars);
}
void NetBehaviourBase::SendERTP(SendRTProgress progress, const Bytes& buffer,
                                const std::string& func, const std::string& progressFunc,
                                const Value& progressItem, const Pars& pars) {
  if (auto c = Target("SendERTP"))
    c->SendERTP(std::move(progress), buffer, func, progressFunc, progressItem, pars);
}
void NetBehaviourBase::SendERTP(std::uint8_t cmd, SendRTProgress progress, const Bytes& buffer,
                                const std::string& func, const std::string& progressFunc,
                                const Value& progressItem, const Pars& pars) {
  if (auto c = Target("SendERTP"))
    c->SendERTP(cmd, std::move(progress), buffer, func, progressFunc, progressItem, pars);
}

}  // namespace net

#pragma once
// NetBehaviour: the base of objects that talk to the server. Once the current client is
// connected it registers the object's remote procedures with that client (once), and every
// send operation goes to that client. Create objects with NetBehaviour<T>::Create, which starts
// the wait for the connection; an object destroyed before that registers nothing. Any thread.
//
//   class AccountPanel : public net::NetBehaviour<AccountPanel> {
//   public:
//     static void NetRpcs(net::RpcTable<AccountPanel>& t) { NET_RPC(t, AccountPanel, OnLogin); }
//     void OnLogin(bool ok, std::string text);
//   };
//   auto panel = AccountPanel::Create();

#include <memory>
#include <mutex>
#include <utility>

#include "net/client/components/net_event.h"
#include "net/client/i_send_handle.h"
#include "net/client/net_client_base.h"

namespace net {

// The sending half, independent of the owner's type.
class NetBehaviourBase : public ISendHandle {
 public:
  // The client this object sends through: the stored one, else the current client (stored from
  // then on). Empty when there is neither; sends are then dropped with a warning in the network
  // log.
  [[nodiscard]] std::shared_ptr<NetClientBase> Handle();

 protected:
  void SetHandle(const std::shared_ptr<NetClientBase>& client);
  void QueueSend(SendBuffer buffer) override;
  void QueueReliable(SendRTBuffer transfer) override;

 private:
  // The client to send through, or a warning and nothing.
  std::shared_ptr<NetClientBase> Target();

  std::mutex mutex_;
  std::weak_ptr<NetClientBase> handle_;
};

template <class T>
class NetBehaviour : public NetBehaviourBase, public std::enable_shared_from_this<T> {
 public:
  // Makes the object and starts its wait for a connected current client.
  template <class... Args>
  static std::shared_ptr<T> Create(Args&&... args) {
    auto self = std::make_shared<T>(std::forward<Args>(args)...);
    std::weak_ptr<T> weak = self;
    NetEvent::AddTaskEvent(
        [weak] {
          const auto me = weak.lock();
          const auto client = NetClientBase::Instance();
          if (!me || !client || !client->Connected()) return false;
          client->AddRpcHandle(me, false);
          me->SetHandle(client);
          return true;
        },
        OwnerOf(self));
    return self;
  }

  // Registers `target` with the current client / the given one, when there is one.
  template <class U>
  static void AddRpc(const std::shared_ptr<U>& target, bool append) {
    AddRpc(NetClientBase::Instance(), target, append);
  }
  template <class U>
  static void AddRpc(const std::shared_ptr<NetClientBase>& client, const std::shared_ptr<U>& target, bool append) {
    if (client) client->AddRpcHandle(target, append);
  }
  // Removes `target`'s handlers from the current client / the given one.
  template <class U>
  static void RemoveRpc(const std::shared_ptr<U>& target) {
    RemoveRpc(NetClientBase::Instance(), target);
  }
  template <class U>
  static void RemoveRpc(const std::shared_ptr<NetClientBase>& client, const std::shared_ptr<U>& target) {
    if (client) client->RemoveRpc(target);
  }
};

}  // namespace net

#pragma once
// LogicRpcs: the network half of the account panel (LogicView). As a NetBehaviour it registers
// the panel's four replies with the current client once that client is connected (on the
// polling worker) and sends the panel's calls through it; the panel also registers it with its
// manager's client when it first opens, before any call leaves. The replies run on the main
// thread (the client's Pump) and reach the panel while it exists; Detach, at the panel's end,
// stops them. Sends: any thread; Detach and the replies: main thread.

#include <atomic>
#include <string>

#include "net/client/components/net_behaviour.h"
#include "net/share/rpc.h"
#include "net/share/value.h"

namespace net::account {

class LogicView;

class LogicRpcs : public NetBehaviour<LogicRpcs> {
 public:
  static void NetRpcs(RpcTable<LogicRpcs>& t) {
    NET_RPC(t, LogicRpcs, LoginCallback);
    NET_RPC(t, LogicRpcs, RegisterCallback);
    NET_RPC(t, LogicRpcs, SaveCallback);
    NET_RPC(t, LogicRpcs, LoadDataCallBack);
  }

  explicit LogicRpcs(LogicView* view) : m_view(view) {}

  // False once the panel is gone: the client's registry then skips these handlers.
  [[nodiscard]] bool NetOwnerExists() const { return m_exists.load(); }
  void Detach() { m_exists.store(false); }

  void LoginCallback(bool result, std::string info);
  void RegisterCallback(std::string info);
  void SaveCallback(std::string info);
  void LoadDataCallBack(Bytes Bytes);

 private:
  // The panel while it exists (main thread only).
  [[nodiscard]] LogicView* View() const { return m_exists.load() ? m_view : nullptr; }

  LogicView* m_view;
  std::atomic<bool> m_exists{true};
};

}  // namespace net::account

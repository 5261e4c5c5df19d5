#include <exception>

#include "net/share/netconvert_base.h"
#include "net/client/net_client_base.h"

namespace net {

namespace {
std::string ArgumentText(const Value& v) {
  if (v.IsAbsent()) return std::string();
  try {
    return NetConvertBase::ValueText(v);
  } catch (...) {
    return v.TypeName();
  }
}
}  // namespace

// 1. the calls queued so far (later ones wait for the next pump), 2. the operation batches
// queued so far, 3. the pending state event.
void NetClientBase::Pump() {
  for (std::size_t n = revdBuffers_.Count(); n > 0; --n) {
    auto entry = revdBuffers_.PopFront();
    if (!entry) break;
    if (LogRpc.HasSubscribers()) LogRpc.Invoke("[" + LogStampNow() + "] RPC:" + entry->name);
    try {
      OnInvokeRpc(*entry);
    } catch (const std::exception& e) {
      LogCallFailure(entry->name, entry->name, &entry->pars, e.what());
    } catch (...) {
      LogCallFailure(entry->name, entry->name, &entry->pars, "unknown failure");
    }
  }
  for (std::size_t n = events_.Count(); n > 0; --n) {
    auto entry = events_.PopFront();
    if (!entry) break;
    try {
      entry->Invoke();
    } catch (const std::exception& e) {
      LogError.Invoke(e.what());
    } catch (...) {
    }
  }
  StateHandle();
}

void NetClientBase::OnInvokeRpc(const RevdBuffer& rpc) { rpc.Invoke(); }

// "[stamp] BUG:{handler} -> Target:{owner} -> Pars:{arg , ...} -> {failure}"
void NetClientBase::LogCallFailure(const std::string& description, const std::string& target, const Pars* pars,
                                   const std::string& failure) {
  if (!LogRpc.HasSubscribers()) return;
  std::string line = "[" + LogStampNow() + "] BUG:" + description + " -> Target:" + target + " -> Pars:";
  if (!pars) {
    line += "null";
  } else {
    for (const Value& v : *pars) line += ArgumentText(v) + " , ";
  }
  line += " -> " + failure;
  LogRpc.Invoke(line);
}

// Raises the one event of the pending state, then clears it; a newer state replaces an older
// one that was not raised yet.
void NetClientBase::StateHandle() {
  const ConnectState state = pendingState_.exchange(ConnectState::None);
  StateEvent* event = nullptr;
  switch (state) {
    case ConnectState::Connected: event = &OnConnectedHandle; break;
    case ConnectState::ConnectFailed: event = &OnConnectFailedHandle; break;
    case ConnectState::TryToConnect: event = &OnTryToConnectHandle; break;
    case ConnectState::Disconnect: event = &OnDisconnectHandle; break;
    case ConnectState::ConnectLost: event = &OnConnectLostHandle; break;
    case ConnectState::ConnectClosed: event = &OnCloseConnectHandle; break;
    case ConnectState::Reconnect: event = &OnReconnectHandle; break;
    case ConnectState::ExceededNumber: event = &OnExceededNumberHandle; break;
    case ConnectState::BlockConnection: event = &OnBlockConnectionHandle; break;
    case ConnectState::None:
    case ConnectState::Connection: break;
  }
  if (event && event->HasSubscribers()) event->Invoke();
}

}  // namespace net

#pragma once
// The calling player as a remote-call argument: a handler marked SafeCall takes
// `std::shared_ptr<Player>` first, and the server passes the caller in that place. The record
// type "Net.Server.NetPlayer" has no fields and cannot be created from payload data, so a peer
// can never hand a handler a player of its own making.

#include <any>
#include <memory>
#include <type_traits>

#include "net/server/net_player.h"
#include "net/share/type_registry.h"

namespace net {

namespace server::detail {
const TypeInfo& PlayerRecordType();
}  // namespace server::detail

template <class P>
struct ValueTraits<std::shared_ptr<P>, std::enable_if_t<std::is_base_of_v<server::NetPlayer, P>>> {
  static const TypeInfo& Type() { return server::detail::PlayerRecordType(); }
  static Value ToValue(const std::shared_ptr<P>& player) {
    return Value::Record(Type(), std::any(std::static_pointer_cast<server::NetPlayer>(player)));
  }
  static bool FromValue(const Value& v, std::shared_ptr<P>& out) {
    if (v.type() != &Type()) return false;
    const auto* player = std::any_cast<std::shared_ptr<server::NetPlayer>>(&v.AsRecord());
    if (!player) return false;
    out = std::dynamic_pointer_cast<P>(*player);
    return out != nullptr || *player == nullptr;
  }
};

}  // namespace net

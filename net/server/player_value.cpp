/*
 * Registers a record type without fields on first use; the static initializer runs once, so later
 * callers share the same object.
 */
#include "net/server/player_value.h"

namespace net::server::detail {

const TypeInfo& PlayerRecordType() {
  static const TypeInfo& type = []() -> const TypeInfo& {
    TypeRegistry::Prepare();
    TypeInfo info;
    info.name = "Net.Server.NetPlayer";
    info.kind = TypeKind::Record;
    info.valueKind = ValueKind::Record;
    return TypeRegistry::AddSerializeType(std::move(info));
  }();
  return type;
}

}  // namespace net::server::detail

#pragma once
// Internal to NetConvert: the Protocol Buffers root form of one value (a contract record as its
// own fields, anything else as field 1), walking the value through the registry. Records with
// direct member forms are written and read straight on their objects unless `path` asks for
// the walk through Values everywhere (the reference that the direct forms are checked against).

#include <cstdint>
#include <span>

#include "net/share/proto_wire.h"
#include "net/share/type_info.h"
#include "net/share/value.h"

namespace net::detail {

enum class RecordPath : std::uint8_t {
  Direct = 0,  // direct member forms where a record has them
  Values = 1,  // every member through a Value
};

// Throws SerializeError for a value that has no Protocol Buffers form.
void WriteProtoRoot(ProtoWriter& out, const Value& v, RecordPath path = RecordPath::Direct);
// Throws SerializeError on malformed data.
[[nodiscard]] Value ReadProtoRoot(const TypeInfo& type, std::span<const std::uint8_t> buffer,
                                  RecordPath path = RecordPath::Direct);

}  // namespace net::detail

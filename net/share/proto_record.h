#pragma once
// Contract records in Protocol Buffers form straight on their C++ objects, through the members'
// direct hooks (FieldInfo::writeProto / readProto), for records whose members all have them
// (TypeInfo::protoDirect). Both throw SerializeError on what cannot travel or is malformed.
// Any thread.

#include <cstdint>

#include "net/share/proto_wire.h"
#include "net/share/type_info.h"

namespace net::detail {

// The record's members in number order (zero, false and absent members left out). `depth`
// counts the records around it.
void WriteRecordDirect(const TypeInfo& type, const void* object, ProtoWriter& out, int depth);
// Fills a fresh `object` from the fields up to the current end; unknown numbers are skipped.
void ReadRecordDirect(const TypeInfo& type, void* object, ProtoReader& in, int depth);

// The record as the length-delimited body of a field whose tag is written / was read already.
void WriteSubRecordDirect(const TypeInfo& type, const void* object, ProtoWriter& out, int depth);
void ReadSubRecordDirect(const TypeInfo& type, void* object, ProtoReader& in, std::uint32_t wireType, int depth);

// False for records that must not be written: FuncData, whose argument array has no layout
// (its entry knows only the name; writing it would drop the arguments).
[[nodiscard]] bool Writable(const TypeInfo& type);
// Throws SerializeError unless `type` is a contract record that Writable allows, `depth` within
// kMaxProtoDepth.
void RequireWritableRecord(const TypeInfo& type, int depth);

}  // namespace net::detail

/*
 * Moves contract records between C++ objects and Protocol Buffers bytes by calling the hook of
 * each member, with no Value in between. Writing walks the fields in number order; reading loops
 * over tags and looks up the field for each. Hooks of record members call the SubRecord functions,
 * which frame the body with its length and recurse with depth + 1, so the depth check stops
 * runaway nesting.
 */
#include "net/share/proto_record.h"

#include <typeinfo>

#include "net/share/operation.h"
#include "net/share/serialize_error.h"
#include "net/share/type_registry.h"

namespace net::detail {

bool Writable(const TypeInfo& type) {
  static const TypeInfo* const funcData = TypeRegistry::FindCpp(typeid(FuncData));
  return &type != funcData;
}

void RequireWritableRecord(const TypeInfo& type, int depth) {
  if (depth > kMaxProtoDepth) throw SerializeError("records nested too deeply");
  if (type.kind != TypeKind::Contract) throw SerializeError("type '" + type.name + "' has no Protocol Buffers layout");
  if (!Writable(type))
    throw SerializeError("type '" + type.name +
                         "' cannot be written: its argument array has no Protocol Buffers layout");
}

void WriteRecordDirect(const TypeInfo& type, const void* object, ProtoWriter& out, int depth) {
  RequireWritableRecord(type, depth);
  for (const std::uint16_t i : type.numberOrder) {
    const FieldInfo& f = type.fields[i];
    f.writeProto(object, out, f.number, depth);
  }
}

void ReadRecordDirect(const TypeInfo& type, void* object, ProtoReader& in, int depth) {
  if (depth > kMaxProtoDepth) MalformedProto("records nested too deeply");
  std::uint64_t seen = 0;  // members met so far; protoDirect records have at most 64
  while (const std::uint32_t tag = in.NextTag()) {
    const std::uint32_t number = tag >> 3;
    // Numbers serve as positions in numberOrder, so they must run from 1 without gaps: number 3 is
    // numberOrder[2], and in a record of five members a 6 is skipped.
    if (number == 0 || number > type.numberOrder.size()) {
      in.Skip(tag);
      continue;
    }
    const std::uint16_t i = type.numberOrder[number - 1];
    const std::uint64_t bit = std::uint64_t{1} << i;
    // The flag is true only at a member's first occurrence, so an array or list clears its old
    // items once and appends afterwards.
    type.fields[i].readProto(object, in, tag & 7, (seen & bit) == 0, depth);
    seen |= bit;
  }
}

void WriteSubRecordDirect(const TypeInfo& type, const void* object, ProtoWriter& out, int depth) {
  const std::size_t mark = out.OpenLength();
  WriteRecordDirect(type, object, out, depth + 1);
  out.CloseLength(mark);
}

void ReadSubRecordDirect(const TypeInfo& type, void* object, ProtoReader& in, std::uint32_t wireType, int depth) {
  if (wireType != kWireLength) MalformedProto("member of type '" + type.name + "' is not length-delimited");
  const int limit = in.OpenLength("length");
  ReadRecordDirect(type, object, in, depth + 1);
  in.CloseLength(limit, true, "sub-message");
}

}  // namespace net::detail

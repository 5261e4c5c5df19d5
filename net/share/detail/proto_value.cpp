/*
 * Converts Values to and from Protocol Buffers bytes, guided by the TypeInfo of each value instead
 * of generated message classes. WriteProtoRoot and ReadProtoRoot start a ValueWriter or
 * ValueReader, which chooses a form for the root and then recurses through members, items and
 * pairs. A nested message is bracketed by OpenLength and CloseLength, and these calls must pair
 * up, innermost first. Records that have direct member forms are handed to WriteRecordDirect or
 * ReadRecordDirect when the path allows; the others go member by member through the FieldInfo
 * getters and setters. The depth passed down bounds the nesting.
 */
#include "net/share/detail/proto_value.h"

#include <google/protobuf/io/coded_stream.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "net/share/proto_record.h"
#include "net/share/serialize_error.h"

namespace net::detail {
namespace {

using google::protobuf::io::CodedInputStream;

bool IsScalarType(const TypeInfo& t) { return t.kind == TypeKind::Primitive || t.kind == TypeKind::Enum; }

// Elements of a packed run carry no tag of their own, so the reader derives their wire type from
// the declared kind.
std::uint32_t ScalarWireType(ValueKind k) {
  if (k == ValueKind::Single) return kWireFixed32;
  if (k == ValueKind::Double) return kWireFixed64;
  return kWireVarint;
}

// Being noreturn, it can end a branch of a function that must otherwise return a value.
[[noreturn]] void NoLayout(const TypeInfo& type) {
  throw SerializeError("type '" + type.name + "' has no Protocol Buffers layout");
}

// The record object of a value whose record has direct member forms; nullptr to walk Values.
const void* DirectObject(const Value& record, RecordPath path) {
  // Three things must hold for the direct path: the caller asked for it, the type supports it, and
  // the type can expose its object. The pointer refers into the record held by the Value and is
  // good only while that Value lives.
  const TypeInfo& type = *record.type();
  if (path != RecordPath::Direct || !type.protoDirect || !type.objectOf) return nullptr;
  return type.objectOf(record.AsRecord());
}

// ---- writing ------------------------------------------------------------------------------

class ValueWriter {
 public:
  ValueWriter(ProtoWriter& out, RecordPath path) : out_(out), path_(path) {}

  void Root(const Value& v) {
    const TypeInfo& type = *v.type();
    // A record is the message itself, with no outer tag; the other forms are placed in field 1.
    if (type.kind == TypeKind::Contract) Record(v, 0);
    else if (type.kind == TypeKind::Primitive) Scalar(1, v);
    else if (type.kind == TypeKind::String) out_.LengthDelimited(1, v.AsString().data(), v.AsString().size());
    else if (type.valueKind == ValueKind::List)
      for (const Value& item : v.AsItems()) Item(1, *type.arguments.at(0), item, 0);
    else if (type.valueKind == ValueKind::Dictionary)
      for (const auto& p : v.AsPairs()) Pair(1, type, p, 0);
    else NoLayout(type);
  }

 private:
  static bool IsUnsignedKind(ValueKind k) {
    return k == ValueKind::Byte || k == ValueKind::UInt16 || k == ValueKind::UInt32 || k == ValueKind::UInt64 ||
           k == ValueKind::Char || k == ValueKind::Boolean;
  }
  // Negative zero compares equal to zero, so it counts as zero here. UInt64 has its own case
  // because its upper half does not fit a signed 64-bit integer.
  static bool IsZero(const Value& v) {
    switch (v.kind()) {
      case ValueKind::Single: return v.AsSingle() == 0.0f;
      case ValueKind::Double: return v.AsDouble() == 0.0;
      case ValueKind::UInt64: return v.AsUnsigned() == 0;
      default: return v.AsInteger() == 0;
    }
  }
  // Types are compared by address, not by name: the value must carry the very TypeInfo object that
  // the member declares.
  static void RequireType(const Value& v, const TypeInfo& declared) {
    if (v.type() != &declared)
      throw SerializeError("a value of type '" + v.TypeName() + "' where '" + declared.name + "' is declared");
  }

  // One scalar (primitive or enum) with its tag; negative numbers as their 64-bit two's complement.
  void Scalar(int field, const Value& v) {
    switch (v.kind()) {
      case ValueKind::Single: out_.FloatField(field, v.AsSingle()); return;
      case ValueKind::Double: out_.DoubleField(field, v.AsDouble()); return;
      default:
        // A negative Int32 is widened first, so -1 becomes 64 one bits and takes ten varint bytes;
        // the reader keeps the low 32 bits and gets -1 again.
        out_.VarintField(field, IsUnsignedKind(v.kind()) ? v.AsUnsigned() : static_cast<std::uint64_t>(v.AsInteger()));
    }
  }

  // One occurrence of `field` holding `v` as a member of type `type` (repeated items included).
  void Item(int field, const TypeInfo& type, const Value& v, int depth) {
    // The wire has no mark for an absent item, and leaving it out would shift the items after it.
    // Pair keys and values come through here too, so they must be present as well.
    if (v.IsAbsent()) throw SerializeError("an absent item in a repeated member of type '" + type.name + "'");
    RequireType(v, type);
    if (IsScalarType(type)) {
      Scalar(field, v);
    } else if (type.kind == TypeKind::String) {
      out_.LengthDelimited(field, v.AsString().data(), v.AsString().size());
    } else if (type.valueKind == ValueKind::Bytes) {
      out_.LengthDelimited(field, v.AsBytes().data(), v.AsBytes().size());
    } else if (type.kind == TypeKind::Contract) {
      out_.Tag(field, kWireLength);
      // The length is known only once the record has been written, so its place is opened first
      // and completed from the mark afterwards.
      const std::size_t mark = out_.OpenLength();
      Record(v, depth + 1);
      out_.CloseLength(mark);
    } else {
      NoLayout(type);
    }
  }

  // A dictionary pair as a sub-message {1: key, 2: value}.
  void Pair(int field, const TypeInfo& type, const std::pair<Value, Value>& p, int depth) {
    // Unlike record members, a zero key or value is written: the Int32 pair {0, 0} in field 1
    // becomes 0A 04 08 00 10 00.
    out_.Tag(field, kWireLength);
    const std::size_t mark = out_.OpenLength();
    Item(1, *type.arguments.at(0), p.first, depth);
    Item(2, *type.arguments.at(1), p.second, depth);
    out_.CloseLength(mark);
  }

  // A contract record's member; zero, false and absent members are not written, value records
  // always are.
  void Member(const FieldInfo& f, const Value& v, int depth) {
    const TypeInfo& type = *f.type;
    if (v.IsAbsent()) {
      if (type.kind == TypeKind::Contract && type.valueType)
        throw SerializeError("value member '" + f.name + "' is absent");
      return;
    }
    // A zero left out here is never set on reading, so the member then keeps whatever the type's
    // `create` gave it.
    if (IsScalarType(type)) {
      RequireType(v, type);
      if (!IsZero(v)) Scalar(f.number, v);
      return;
    }
    if (type.valueKind == ValueKind::Array || type.valueKind == ValueKind::List) {
      const TypeInfo& element = type.valueKind == ValueKind::Array ? *type.element : *type.arguments.at(0);
      RequireType(v, type);
      for (const Value& item : v.AsItems()) Item(f.number, element, item, depth);
      return;
    }
    if (type.valueKind == ValueKind::Dictionary) {
      RequireType(v, type);
      for (const auto& p : v.AsPairs()) Pair(f.number, type, p, depth);
      return;
    }
    // Strings, byte arrays and nested records arrive here. An empty string is still written, with
    // length 0, which keeps it distinct from an absent one.
    Item(f.number, type, v, depth);
  }

  void Record(const Value& record, int depth) {
    const TypeInfo& type = *record.type();
    RequireWritableRecord(type, depth);
    if (const void* object = DirectObject(record, path_)) {
      WriteRecordDirect(type, object, out_, depth);
      return;
    }
    const std::any& object = record.AsRecord();
    // `numberOrder` holds indexes into `fields`; equal sizes show that it covers every member, so
    // no sort is needed. With members numbered 3, 1, 2 it would hold 1, 2, 0.
    if (type.numberOrder.size() == type.fields.size()) {
      for (const std::uint16_t i : type.numberOrder) Member(type.fields[i], type.fields[i].get(object), depth);
      return;
    }
    // Entries made without RecordBuilder: members in number order.
    std::vector<const FieldInfo*> order;
    order.reserve(type.fields.size());
    for (const FieldInfo& f : type.fields) order.push_back(&f);
    std::sort(order.begin(), order.end(), [](const FieldInfo* a, const FieldInfo* b) { return a->number < b->number; });
    for (const FieldInfo* f : order) Member(*f, f->get(object), depth);
  }

  ProtoWriter& out_;
  RecordPath path_;
};

// ---- reading ------------------------------------------------------------------------------

class ValueReader {
 public:
  ValueReader(ProtoReader& in, RecordPath path) : in_(in), path_(path) {}

  Value Root(const TypeInfo& type) {
    if (type.kind == TypeKind::Contract) return Record(type, 0);
    Value::Items items;
    Value::Pairs pairs;
    // NextTag gives 0 at the end of the input or of the current length limit, which ends this loop
    // and the similar ones below.
    while (const std::uint32_t tag = in_.NextTag()) {
      // A tag holds the field number above its three low bits and the wire type in them: 0x0A is
      // field 1 with wire type 2. Other fields are skipped, not refused.
      if ((tag >> 3) != 1) {
        in_.Skip(tag);
        continue;
      }
      const std::uint32_t wt = tag & 7;
      if (type.valueKind == ValueKind::Dictionary) {
        if (wt != kWireLength) MalformedProto("dictionary entry is not length-delimited");
        pairs.push_back(Pair(type, 0));
      } else if (type.valueKind == ValueKind::List) {
        Item(wt, *type.arguments.at(0), items, 0);
      } else {
        items.clear();  // the last occurrence wins
        items.push_back(Single(wt, type, 0));
      }
    }
    switch (type.valueKind) {
      case ValueKind::List: return Value::List(type, std::move(items));
      case ValueKind::Dictionary: return Value::Dictionary(type, std::move(pairs));
      // A string that never occurred is absent, while one that occurred with length 0 is empty
      // text.
      case ValueKind::String: return items.empty() ? Value() : items.back();
      default: return items.empty() ? ZeroOf(type) : items.back();
    }
  }

 private:
  // The form of something missing from the wire: zero for numbers and enums, a newly created
  // object for value records, and an absent Value for the rest, strings included.
  static Value ZeroOf(const TypeInfo& type) {
    if (type.kind == TypeKind::Primitive) return Value::Integer(type.valueKind, 0);
    if (type.kind == TypeKind::Enum) return Value::Enum(type, 0);
    if (type.kind == TypeKind::Contract && type.valueType && type.create) return Value::Record(type, type.create());
    return Value();
  }

  Value Scalar(std::uint32_t wireType, const TypeInfo& type) {
    const ValueKind k = type.valueKind;
    if (k == ValueKind::Single) return Value(in_.Float(wireType));
    if (k == ValueKind::Double) return Value(in_.Double(wireType));
    const std::uint64_t raw = in_.Varint(wireType);
    // Narrow integers keep their low bits, as Protocol Buffers readers do.
    switch (k) {
      // Tests the whole number instead of its low bits: 256 is true here, while as a Byte it would
      // become 0.
      case ValueKind::Boolean: return Value(raw != 0);
      case ValueKind::Byte: return Value(static_cast<std::uint8_t>(raw));
      case ValueKind::SByte: return Value(static_cast<std::int8_t>(raw));
      case ValueKind::Int16: return Value(static_cast<std::int16_t>(raw));
      case ValueKind::UInt16: return Value(static_cast<std::uint16_t>(raw));
      case ValueKind::Int32: return Value(static_cast<std::int32_t>(raw));
      case ValueKind::UInt32: return Value(static_cast<std::uint32_t>(raw));
      case ValueKind::Int64: return Value(static_cast<std::int64_t>(raw));
      case ValueKind::UInt64: return Value(raw);
      case ValueKind::Char: return Value(static_cast<char16_t>(raw));
      case ValueKind::Enum: return Value::Enum(type, static_cast<std::int64_t>(raw));
      default: MalformedProto("not a scalar");
    }
  }

  // A length-delimited sub-message as a record.
  Value SubRecord(const TypeInfo& type, int depth) {
    // The limit confines Record to this sub-message; CloseLength restores the outer one, so it
    // must run before anything more is read.
    const int limit = in_.OpenLength("length");
    Value v = Record(type, depth + 1);
    in_.CloseLength(limit, true, "sub-message");
    return v;
  }

  // One item of `type` (a repeated member's element, a pair's key or value) of wire type `wt`.
  // Packed scalars append several items.
  void Item(std::uint32_t wt, const TypeInfo& type, Value::Items& items, int depth) {
    if (IsScalarType(type)) {
      // One run can hold many items: 0A 03 01 02 03 adds 1, 2 and 3. A member may mix runs and
      // single items, which are appended in wire order.
      if (wt == kWireLength) {  // packed
        const int limit = in_.OpenLength("packed length");
        while (!in_.AtLimit()) items.push_back(Scalar(ScalarWireType(type.valueKind), type));
        in_.CloseLength(limit, false, "packed run");
        return;
      }
      items.push_back(Scalar(wt, type));
      return;
    }
    if (wt != kWireLength) MalformedProto("member of type '" + type.name + "' is not length-delimited");
    if (type.kind == TypeKind::String) {
      std::string s;
      in_.String(wt, s, type.name);
      items.emplace_back(std::move(s));
    } else if (type.valueKind == ValueKind::Bytes) {
      Bytes b;
      in_.ByteArray(wt, b, type.name);
      items.emplace_back(std::move(b));
    } else if (type.kind == TypeKind::Contract) {
      items.push_back(SubRecord(type, depth));
    } else {
      NoLayout(type);
    }
  }

  // One non-repeated value of `type`: scalars must come with their own wire type (never packed).
  Value Single(std::uint32_t wt, const TypeInfo& type, int depth) {
    if (IsScalarType(type)) return Scalar(wt, type);
    Value::Items one;
    Item(wt, type, one, depth);
    if (one.size() != 1) MalformedProto("member of type '" + type.name + "' holds no value");
    return std::move(one.front());
  }

  // A dictionary pair sub-message; missing keys and values take their zero or absent form.
  std::pair<Value, Value> Pair(const TypeInfo& type, int depth) {
    if (depth > kMaxProtoDepth) MalformedProto("nested too deeply");
    const int limit = in_.OpenLength("pair length");
    // The defaults are set first because either half may be missing. If a half occurs twice, the
    // last one wins.
    Value key = ZeroOf(*type.arguments.at(0));
    Value value = ZeroOf(*type.arguments.at(1));
    while (const std::uint32_t tag = in_.NextTag()) {
      const std::uint32_t n = tag >> 3;
      const std::uint32_t wt = tag & 7;
      if (n == 1) key = Single(wt, *type.arguments.at(0), depth + 1);
      else if (n == 2) value = Single(wt, *type.arguments.at(1), depth + 1);
      else in_.Skip(tag);
    }
    in_.CloseLength(limit, true, "pair");
    // Only key types without a zero form, such as strings, can fail here; a missing Int32 key is
    // simply 0.
    if (key.IsAbsent()) MalformedProto("dictionary pair without a key");
    return {std::move(key), std::move(value)};
  }

  Value Record(const TypeInfo& type, int depth) {
    if (depth > kMaxProtoDepth) MalformedProto("records nested too deeply");
    if (!type.create) throw SerializeError("type '" + type.name + "' cannot be created");
    std::any object = type.create();
    if (path_ == RecordPath::Direct && type.protoDirect && type.objectOf) {
      // The object was made here, so it may be filled in place.
      ReadRecordDirect(type, const_cast<void*>(type.objectOf(object)), in_, depth);
      return Value::Record(type, std::move(object));
    }
    // Repeated members collect their items until the end of the message.
    std::vector<std::pair<const FieldInfo*, Value::Items>> repeated;
    // Occurrences of one member may be mixed with those of others, while a setter takes the whole
    // collection at once, hence the gathering by member.
    std::vector<std::pair<const FieldInfo*, Value::Pairs>> pairs;
    while (const std::uint32_t tag = in_.NextTag()) {
      const FieldInfo* f = type.FieldByNumber(static_cast<std::int32_t>(tag >> 3));
      if (!f || !f->type) {
        in_.Skip(tag);
        continue;
      }
      const std::uint32_t wt = tag & 7;
      const TypeInfo& ft = *f->type;
      if (ft.valueKind == ValueKind::Array || ft.valueKind == ValueKind::List) {
        auto it = std::find_if(repeated.begin(), repeated.end(), [f](const auto& r) { return r.first == f; });
        if (it == repeated.end()) it = repeated.insert(repeated.end(), {f, {}});
        Item(wt, ft.valueKind == ValueKind::Array ? *ft.element : *ft.arguments.at(0), it->second, depth);
        continue;
      }
      if (ft.valueKind == ValueKind::Dictionary) {
        if (wt != kWireLength) MalformedProto("dictionary member is not length-delimited");
        auto it = std::find_if(pairs.begin(), pairs.end(), [f](const auto& r) { return r.first == f; });
        if (it == pairs.end()) it = pairs.insert(pairs.end(), {f, {}});
        it->second.push_back(Pair(ft, depth));
        continue;
      }
      // Set at once, so a later occurrence replaces an earlier one; nested records are replaced as
      // a whole, not merged.
      const Value one = Single(wt, ft, depth);
      try {
        f->set(object, one);
      } catch (const ValueError& e) {
        throw SerializeError("member '" + f->name + "' of '" + type.name + "': " + e.what());
      }
    }
    // Runs only for members that occurred; a collection missing from the message stays as `create`
    // made it. A setter may still refuse the value, as the one of Matrix3x3 does for ten floats,
    // and its ValueError becomes a SerializeError.
    try {
      for (auto& [f, items] : repeated)
        f->set(object, f->type->valueKind == ValueKind::Array ? Value::Array(*f->type, std::move(items))
                                                              : Value::List(*f->type, std::move(items)));
      for (auto& [f, p] : pairs) f->set(object, Value::Dictionary(*f->type, std::move(p)));
    } catch (const ValueError& e) {
      throw SerializeError("member of '" + type.name + "': " + e.what());
    }
    return Value::Record(type, std::move(object));
  }

  // Held by reference and shared by all the nested reads, which advance the same position.
  ProtoReader& in_;
  RecordPath path_;
};

}  // namespace

void WriteProtoRoot(ProtoWriter& out, const Value& v, RecordPath path) { ValueWriter(out, path).Root(v); }

Value ReadProtoRoot(const TypeInfo& type, std::span<const std::uint8_t> buffer, RecordPath path) {
  // CodedInputStream takes its size as an int, so a larger buffer has to be refused before the
  // cast below.
  if (buffer.size() > static_cast<std::size_t>(INT_MAX)) MalformedProto("value too large");
  CodedInputStream stream(buffer.data(), static_cast<int>(buffer.size()));
  ProtoReader in(stream);
  return ValueReader(in, path).Root(type);
}

}  // namespace net::detail

#pragma once
// ProtoMember<M>: the direct Protocol Buffers form of a record member of C++ type M, from which
// RecordBuilder makes the member's hooks. Numbers, enums, texts, byte arrays, contract records
// and arrays or lists of those have one; other members (dictionaries, optional numbers or
// records) have none, and their record travels through Values. The forms write and read
// exactly what the Value walk of the remote-call encoding does.
//
//   Direct(type)                      whether a member of registry type `type` has the form
//   Write(out, type, field, v, depth) the member (zero, false and absent left out)
//   Read(in, type, wireType, v, first, depth)   one occurrence into the member
// Item types (of arrays and lists) also have WriteItem (always written) and ReadItem (one
// value, or for numbers a packed run, appended).

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "net/share/proto_record.h"
#include "net/share/proto_wire.h"
#include "net/share/type_info.h"
#include "net/share/value.h"

namespace net::detail {

// Contract records. Any other class type (a dictionary, say) lands here too and has no form,
// as its entry tells.
template <class M, class Enable = void>
struct ProtoMember {
  static constexpr bool kRepeated = false;
  static bool Direct(const TypeInfo& type) { return ItemDirect(type); }
  static bool ItemDirect(const TypeInfo& type) { return type.kind == TypeKind::Contract && type.protoDirect; }
  static void WriteItem(ProtoWriter& out, const TypeInfo& type, int field, const M& v, int depth) {
    out.Tag(field, kWireLength);
    WriteSubRecordDirect(type, &v, out, depth);
  }
  static void Write(ProtoWriter& out, const TypeInfo& type, int field, const M& v, int depth) {
    WriteItem(out, type, field, v, depth);
  }
  template <class Items>
  static void ReadItem(ProtoReader& in, const TypeInfo& type, std::uint32_t wireType, Items& items, int depth) {
    ReadSubRecordDirect(type, &items.emplace_back(), in, wireType, depth);
  }
  static void Read(ProtoReader& in, const TypeInfo& type, std::uint32_t wireType, M& v, bool, int depth) {
    M fresh{};  // the last occurrence wins, never merged into the one before
    ReadSubRecordDirect(type, &fresh, in, wireType, depth);
    v = std::move(fresh);
  }
};

// Booleans, integers, characters, floats and enums.
template <class M>
struct ProtoMember<M, std::enable_if_t<std::is_arithmetic_v<M> || std::is_enum_v<M>>> {
  static constexpr bool kRepeated = false;
  static constexpr std::uint32_t kWire = std::is_same_v<M, float>    ? kWireFixed32
                                         : std::is_same_v<M, double> ? kWireFixed64
                                                                     : kWireVarint;
  static bool Direct(const TypeInfo&) { return true; }
  static bool ItemDirect(const TypeInfo&) { return true; }
  static void WriteItem(ProtoWriter& out, const TypeInfo&, int field, M v, int) {
    if constexpr (std::is_same_v<M, float>) out.FloatField(field, v);
    else if constexpr (std::is_same_v<M, double>) out.DoubleField(field, v);
    else if constexpr (std::is_enum_v<M>)
      out.VarintField(field, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    else if constexpr (std::is_signed_v<M>) out.VarintField(field, static_cast<std::uint64_t>(std::int64_t{v}));
    else out.VarintField(field, std::uint64_t{v});  // booleans, characters, unsigned
  }
  static void Write(ProtoWriter& out, const TypeInfo& type, int field, M v, int depth) {
    if (v != M{}) WriteItem(out, type, field, v, depth);  // -0.0 counts as zero, NaN does not
  }
  // Narrow integers keep their low bits, as Protocol Buffers readers do.
  static M ReadOne(ProtoReader& in, std::uint32_t wireType) {
    if constexpr (std::is_same_v<M, float>) return in.Float(wireType);
    else if constexpr (std::is_same_v<M, double>) return in.Double(wireType);
    else if constexpr (std::is_same_v<M, bool>) return in.Varint(wireType) != 0;
    else if constexpr (std::is_enum_v<M>) return static_cast<M>(static_cast<std::int64_t>(in.Varint(wireType)));
    else return static_cast<M>(in.Varint(wireType));
  }
  template <class Items>
  static void ReadItem(ProtoReader& in, const TypeInfo&, std::uint32_t wireType, Items& items, int) {
    if (wireType != kWireLength) {
      items.push_back(ReadOne(in, wireType));
      return;
    }
    const int limit = in.OpenLength("packed length");
    while (!in.AtLimit()) items.push_back(ReadOne(in, kWire));
    in.CloseLength(limit, false, "packed run");
  }
  static void Read(ProtoReader& in, const TypeInfo&, std::uint32_t wireType, M& v, bool, int) {
    v = ReadOne(in, wireType);
  }
};

// Texts and byte arrays; as members they are always written, even when empty.
template <class M>
struct ProtoMember<M, std::enable_if_t<std::is_same_v<M, std::string> || std::is_same_v<M, Bytes>>> {
  static constexpr bool kRepeated = false;
  static bool Direct(const TypeInfo&) { return true; }
  static bool ItemDirect(const TypeInfo&) { return true; }
  static void WriteItem(ProtoWriter& out, const TypeInfo&, int field, const M& v, int) {
    out.LengthDelimited(field, v.data(), v.size());
  }
  static void Write(ProtoWriter& out, const TypeInfo& type, int field, const M& v, int depth) {
    WriteItem(out, type, field, v, depth);
  }
  static void Read(ProtoReader& in, const TypeInfo& type, std::uint32_t wireType, M& v, bool, int) {
    if constexpr (std::is_same_v<M, std::string>) in.String(wireType, v, type.name);
    else in.ByteArray(wireType, v, type.name);
  }
  template <class Items>
  static void ReadItem(ProtoReader& in, const TypeInfo& type, std::uint32_t wireType, Items& items, int depth) {
    Read(in, type, wireType, items.emplace_back(), true, depth);
  }
};

// Optional members: absent is left out. Only texts and byte arrays have the form.
template <class E>
struct ProtoMember<std::optional<E>> {
  static constexpr bool kRepeated = false;
  static constexpr bool kText = std::is_same_v<E, std::string> || std::is_same_v<E, Bytes>;
  static bool Direct(const TypeInfo&) { return kText; }
  static bool ItemDirect(const TypeInfo&) { return false; }  // an absent item cannot travel
  static void Write(ProtoWriter& out, const TypeInfo& type, int field, const std::optional<E>& v, int depth) {
    if constexpr (kText)
      if (v) ProtoMember<E>::Write(out, type, field, *v, depth);
  }
  static void Read(ProtoReader& in, const TypeInfo& type, std::uint32_t wireType, std::optional<E>& v, bool,
                   int depth) {
    if constexpr (kText) {
      E fresh{};
      ProtoMember<E>::Read(in, type, wireType, fresh, true, depth);
      v = std::move(fresh);
    }
  }
};

// Arrays and lists: one occurrence of the field per item; their first occurrence in a message
// replaces what the member held.
template <class Container, class E>
struct ProtoRepeated {
  static constexpr bool kRepeated = true;
  static const TypeInfo& Element(const TypeInfo& type) {
    return type.valueKind == ValueKind::Array ? *type.element : *type.arguments.at(0);
  }
  static bool Direct(const TypeInfo& type) { return ProtoMember<E>::ItemDirect(Element(type)); }
  static bool ItemDirect(const TypeInfo&) { return false; }
  static void Write(ProtoWriter& out, const TypeInfo& type, int field, const Container& v, int depth) {
    const TypeInfo& element = Element(type);
    for (const E& item : v) ProtoMember<E>::WriteItem(out, element, field, item, depth);
  }
  static void Read(ProtoReader& in, const TypeInfo& type, std::uint32_t wireType, Container& v, bool first, int depth) {
    if (first) v.clear();
    ProtoMember<E>::ReadItem(in, Element(type), wireType, v, depth);
  }
};

template <class E>
struct ProtoMember<List<E>> : ProtoRepeated<List<E>, E> {};
template <class E>
struct ProtoMember<std::vector<E>, std::enable_if_t<!std::is_same_v<E, std::uint8_t>>>
    : ProtoRepeated<std::vector<E>, E> {};

}  // namespace net::detail

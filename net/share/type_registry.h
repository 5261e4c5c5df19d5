#pragma once
// TypeRegistry: the process-wide registry of the remote-call type system, keyed by the full type
// names that travel in payloads. It resolves primitives, "System.String", "System.Byte[]",
// arrays ("T[]"), lists and dictionaries ("System.Collections.Generic.List`1[T]",
// "...Dictionary`2[K,V]"), enums and records entered by code. Entries only grow and never move;
// every function is safe from any thread (registration is meant for start-up).
//
// ToValue / FromValue convert between C++ objects and Value through ValueTraits<T>.

#include <algorithm>
#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "net/share/proto_member.h"
#include "net/share/serialize_error.h"
#include "net/share/type_info.h"
#include "net/share/value.h"

namespace net {

class TypeRegistry {
 public:
  // Resolves a full type name (the registry's cache `Types` first). An unknown name logs
  // "找不到类型:" ... through NDebug.LogError and returns nullptr; nothing is cached then.
  [[nodiscard]] static const TypeInfo* GetTypeAll(std::string_view typeName);
  // The same lookup without the log line.
  [[nodiscard]] static const TypeInfo* Find(std::string_view typeName);
  // Bytes of requested names held in the cache `Types` (bounded, like their number).
  [[nodiscard]] static std::size_t CachedNameBytes();

  // Enters `info` under its name unless the name is present already; returns the entry that is
  // registered under the name afterwards. Record fields must name registered types.
  static const TypeInfo& AddSerializeType(TypeInfo info);
  // The entry registered for a C++ type by AddRecord / AddEnum; nullptr when there is none.
  [[nodiscard]] static const TypeInfo* FindCpp(std::type_index cppType);
  // Links a C++ type to an entry (done by RecordBuilder and AddEnum).
  static void BindCpp(std::type_index cppType, const TypeInfo& type);

  // Enters the framework's own types (maths, operations, call records) unless done already.
  // Every lookup does this first; cached lookups call it before caching.
  static void Prepare();

  // Built-in entries.
  [[nodiscard]] static const TypeInfo& Primitive(ValueKind kind);  // Boolean .. Char, String, Bytes
  [[nodiscard]] static const TypeInfo& String() { return Primitive(ValueKind::String); }
  [[nodiscard]] static const TypeInfo& ByteArray() { return Primitive(ValueKind::Bytes); }
  // Composite entries, created on first use ("System.Byte[]" for an array of bytes).
  [[nodiscard]] static const TypeInfo& ArrayOf(const TypeInfo& element);
  [[nodiscard]] static const TypeInfo& ListOf(const TypeInfo& element);
  [[nodiscard]] static const TypeInfo& DictionaryOf(const TypeInfo& key, const TypeInfo& value);

  // Registers an enum with its members; `underlying` is an integer kind.
  template <class E>
  static const TypeInfo& AddEnum(std::string name, std::vector<std::pair<std::string, std::int64_t>> members) {
    static_assert(std::is_enum_v<E>);
    TypeInfo info;
    info.name = std::move(name);
    info.kind = TypeKind::Enum;
    info.valueKind = ValueKind::Enum;
    info.valueType = true;
    info.underlying = &Primitive(UnderlyingKind<std::underlying_type_t<E>>());
    info.members = std::move(members);
    const TypeInfo& entry = AddSerializeType(std::move(info));
    BindCpp(typeid(E), entry);
    return entry;
  }

  // Most composite names a peer may make the registry build from payloads; names beyond it are
  // not resolved. Composite entries asked for by code are not limited.
  static constexpr std::size_t kMaxLearnedTypes = 4096;
  // Deepest nesting of array and generic names that a name may have.
  static constexpr int kMaxNameDepth = 16;

 private:
  template <class I>
  static constexpr ValueKind UnderlyingKind() {
    if constexpr (std::is_same_v<I, std::int8_t>) return ValueKind::SByte;
    else if constexpr (std::is_same_v<I, std::uint8_t>) return ValueKind::Byte;
    else if constexpr (std::is_same_v<I, std::int16_t>) return ValueKind::Int16;
    else if constexpr (std::is_same_v<I, std::uint16_t>) return ValueKind::UInt16;
    else if constexpr (std::is_same_v<I, std::int32_t>) return ValueKind::Int32;
    else if constexpr (std::is_same_v<I, std::uint32_t>) return ValueKind::UInt32;
    else if constexpr (std::is_same_v<I, std::int64_t>) return ValueKind::Int64;
    else return ValueKind::UInt64;
  }
};

// The registry under the name the other serializers know it by.
struct NetConvertOld {
  [[nodiscard]] static const TypeInfo* GetTypeAll(std::string_view typeName) {
    return TypeRegistry::GetTypeAll(typeName);
  }
  [[nodiscard]] static const TypeInfo* GetType(std::string_view typeName) { return TypeRegistry::GetTypeAll(typeName); }
  static const TypeInfo& AddSerializeType(TypeInfo info) { return TypeRegistry::AddSerializeType(std::move(info)); }
};

// ---- C++ type <-> Value ---------------------------------------------------------------------

// ValueTraits<T>: Type() names T's registry entry, ToValue makes a Value of it and FromValue
// fills `out` from a Value, returning false when the value does not fit T (then `out` is left
// unspecified). Specialised for primitives, std::string, Bytes, std::vector (arrays), List,
// std::map (dictionaries), std::optional (absent allowed), enums and registered records.
// The primary template serves enums and records registered with AddEnum / RecordBuilder.
template <class T, class Enable = void>
struct ValueTraits;

namespace detail {
template <class T, ValueKind K>
struct PrimitiveTraits {
  static const TypeInfo& Type() { return TypeRegistry::Primitive(K); }
  static Value ToValue(const T& v) { return Value(v); }
  static bool FromValue(const Value& v, T& out) {
    if (v.kind() != K) return false;
    if constexpr (K == ValueKind::Boolean) out = v.AsBool();
    else if constexpr (K == ValueKind::Single) out = v.AsSingle();
    else if constexpr (K == ValueKind::Double) out = v.AsDouble();
    else if constexpr (std::is_signed_v<T>) out = static_cast<T>(v.AsInteger());
    else out = static_cast<T>(v.AsUnsigned());
    return true;
  }
};
// The registry entry of a registered record or enum; throws ValueError when T is not registered.
const TypeInfo& RequireCpp(std::type_index cppType, const char* cppName);
}  // namespace detail

template <>
struct ValueTraits<bool> : detail::PrimitiveTraits<bool, ValueKind::Boolean> {};
template <>
struct ValueTraits<std::uint8_t> : detail::PrimitiveTraits<std::uint8_t, ValueKind::Byte> {};
template <>
struct ValueTraits<std::int8_t> : detail::PrimitiveTraits<std::int8_t, ValueKind::SByte> {};
template <>
struct ValueTraits<std::int16_t> : detail::PrimitiveTraits<std::int16_t, ValueKind::Int16> {};
template <>
struct ValueTraits<std::uint16_t> : detail::PrimitiveTraits<std::uint16_t, ValueKind::UInt16> {};
template <>
struct ValueTraits<std::int32_t> : detail::PrimitiveTraits<std::int32_t, ValueKind::Int32> {};
template <>
struct ValueTraits<std::uint32_t> : detail::PrimitiveTraits<std::uint32_t, ValueKind::UInt32> {};
template <>
struct ValueTraits<std::int64_t> : detail::PrimitiveTraits<std::int64_t, ValueKind::Int64> {};
template <>
struct ValueTraits<std::uint64_t> : detail::PrimitiveTraits<std::uint64_t, ValueKind::UInt64> {};
template <>
struct ValueTraits<float> : detail::PrimitiveTraits<float, ValueKind::Single> {};
template <>
struct ValueTraits<double> : detail::PrimitiveTraits<double, ValueKind::Double> {};
template <>
struct ValueTraits<char16_t> : detail::PrimitiveTraits<char16_t, ValueKind::Char> {};

template <>
struct ValueTraits<std::string> {
  static const TypeInfo& Type() { return TypeRegistry::String(); }
  static Value ToValue(const std::string& v) { return Value(v); }
  static bool FromValue(const Value& v, std::string& out) {
    if (v.kind() != ValueKind::String) return false;
    out = v.AsString();
    return true;
  }
};

template <>
struct ValueTraits<Bytes> {
  static const TypeInfo& Type() { return TypeRegistry::ByteArray(); }
  static Value ToValue(const Bytes& v) { return Value(v); }
  static bool FromValue(const Value& v, Bytes& out) {
    if (v.kind() != ValueKind::Bytes) return false;
    out = v.AsBytes();
    return true;
  }
};

// Absent-capable: nullopt <-> absent.
template <class T>
struct ValueTraits<std::optional<T>> {
  static const TypeInfo& Type() { return ValueTraits<T>::Type(); }
  static Value ToValue(const std::optional<T>& v) { return v ? ValueTraits<T>::ToValue(*v) : Value(); }
  static bool FromValue(const Value& v, std::optional<T>& out) {
    if (v.IsAbsent()) {
      out.reset();
      return true;
    }
    T inner{};
    if (!ValueTraits<T>::FromValue(v, inner)) return false;
    out = std::move(inner);
    return true;
  }
};

namespace detail {
template <class Container, class E>
bool ItemsFromValue(const Value& v, const TypeInfo& type, Container& out) {
  if (v.type() != &type) return false;
  out.clear();
  for (const Value& item : v.AsItems()) {
    E e{};
    if (!ValueTraits<E>::FromValue(item, e)) return false;
    out.push_back(std::move(e));
  }
  return true;
}
}  // namespace detail

// Arrays "T[]" (std::vector<std::uint8_t> is the byte array above).
template <class E>
struct ValueTraits<std::vector<E>, std::enable_if_t<!std::is_same_v<E, std::uint8_t>>> {
  static const TypeInfo& Type() {
    TypeRegistry::Prepare();
    static const TypeInfo& type = TypeRegistry::ArrayOf(ValueTraits<E>::Type());
    return type;
  }
  static Value ToValue(const std::vector<E>& v) {
    Value::Items items;
    items.reserve(v.size());
    for (const E& e : v) items.push_back(ValueTraits<E>::ToValue(e));
    return Value::Array(Type(), std::move(items));
  }
  static bool FromValue(const Value& v, std::vector<E>& out) {
    return detail::ItemsFromValue<std::vector<E>, E>(v, Type(), out);
  }
};

template <class E>
struct ValueTraits<List<E>> {
  static const TypeInfo& Type() {
    TypeRegistry::Prepare();
    static const TypeInfo& type = TypeRegistry::ListOf(ValueTraits<E>::Type());
    return type;
  }
  static Value ToValue(const List<E>& v) {
    Value::Items items;
    items.reserve(v.size());
    for (const E& e : v) items.push_back(ValueTraits<E>::ToValue(e));
    return Value::List(Type(), std::move(items));
  }
  static bool FromValue(const Value& v, List<E>& out) { return detail::ItemsFromValue<List<E>, E>(v, Type(), out); }
};

template <class K, class V>
struct ValueTraits<std::map<K, V>> {
  static const TypeInfo& Type() {
    TypeRegistry::Prepare();
    static const TypeInfo& type = TypeRegistry::DictionaryOf(ValueTraits<K>::Type(), ValueTraits<V>::Type());
    return type;
  }
  static Value ToValue(const std::map<K, V>& v) {
    Value::Pairs pairs;
    pairs.reserve(v.size());
    for (const auto& [k, val] : v) pairs.emplace_back(ValueTraits<K>::ToValue(k), ValueTraits<V>::ToValue(val));
    return Value::Dictionary(Type(), std::move(pairs));
  }
  static bool FromValue(const Value& v, std::map<K, V>& out) {
    if (v.type() != &Type()) return false;
    out.clear();
    for (const auto& [k, val] : v.AsPairs()) {
      K key{};
      V value{};
      if (!ValueTraits<K>::FromValue(k, key) || !ValueTraits<V>::FromValue(val, value)) return false;
      out.insert_or_assign(std::move(key), std::move(value));
    }
    return true;
  }
};

template <class T, class Enable>
struct ValueTraits {
  static_assert(std::is_enum_v<T> || (std::is_class_v<T> && std::is_copy_constructible_v<T>),
                "no Value form for this type");
  static const TypeInfo& Type() {
    TypeRegistry::Prepare();  // before the static: registering the builtins asks for their member types
    static const TypeInfo& type = detail::RequireCpp(typeid(T), typeid(T).name());  // entries never move
    return type;
  }
  static Value ToValue(const T& v) {
    if constexpr (std::is_enum_v<T>) return Value::Enum(Type(), static_cast<std::int64_t>(v));
    else return Value::Record(Type(), std::any(v));
  }
  static bool FromValue(const Value& v, T& out) {
    if (v.type() != &Type()) return false;
    if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(v.AsInteger());
    } else {
      const T* object = std::any_cast<T>(&v.AsRecord());
      if (!object) return false;
      out = *object;
    }
    return true;
  }
};

template <class T>
[[nodiscard]] const TypeInfo& TypeOf() {
  return ValueTraits<std::remove_cvref_t<T>>::Type();
}
template <class T>
[[nodiscard]] Value ToValue(const T& v) {
  return ValueTraits<std::remove_cvref_t<T>>::ToValue(v);
}
// false when `v` does not fit T.
template <class T>
[[nodiscard]] bool FromValue(const Value& v, T& out) {
  return ValueTraits<T>::FromValue(v, out);
}
// Throws ValueError when `v` does not fit T.
template <class T>
[[nodiscard]] T ValueAs(const Value& v) {
  T out{};
  if (!ValueTraits<T>::FromValue(v, out))
    throw ValueError("value of type '" + v.TypeName() + "' is not a " + TypeOf<T>().name);
  return out;
}

// ---- Records --------------------------------------------------------------------------------

// Registers a record type T (default-constructible, copyable) with its members in declaration
// order:
//   RecordBuilder<Vector3>("Net.Vector3", TypeKind::Contract, true)
//       .Field("x", &Vector3::x).Field("y", &Vector3::y).Field("z", &Vector3::z).Register();
// A contract record's members are numbered 1, 2, ... in the ordinal order of their names.
// Member types must be registered before the record.
template <class T>
class RecordBuilder {
 public:
  RecordBuilder(std::string name, TypeKind kind, bool valueType = false) {
    info_.name = std::move(name);
    info_.kind = kind;
    info_.valueKind = ValueKind::Record;
    info_.valueType = valueType;
    info_.create = [] { return std::any(T{}); };
    info_.objectOf = [](const std::any& record) -> const void* { return std::any_cast<T>(&record); };
  }

  template <class M>
  RecordBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &TypeOf<M>();
    f.get = [member](const std::any& record) {
      return ValueTraits<M>::ToValue(std::any_cast<const T&>(record).*member);
    };
    f.set = [member, type = f.type, fieldName = f.name](std::any& record, const Value& v) {
      M value{};
      if (!ValueTraits<M>::FromValue(v, value))
        throw ValueError("value of type '" + v.TypeName() + "' does not fit member '" + fieldName + "' of type " +
                         type->name);
      std::any_cast<T&>(record).*member = std::move(value);
    };
    using Proto = detail::ProtoMember<M>;
    if (Proto::Direct(*f.type)) {
      f.writeProto = [member, type = f.type](const void* record, ProtoWriter& out, int number, int depth) {
        Proto::Write(out, *type, number, static_cast<const T*>(record)->*member, depth);
      };
      f.readProto = [member, type = f.type](void* record, ProtoReader& in, std::uint32_t wireType, bool first,
                                            int depth) {
        Proto::Read(in, *type, wireType, static_cast<T*>(record)->*member, first, depth);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A member reached through functions: `get(const T&) -> M`, `set(T&, M)`.
  template <class M>
  RecordBuilder& Property(std::string name, std::function<M(const T&)> get, std::function<void(T&, M)> set) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &TypeOf<M>();
    f.get = [get](const std::any& record) { return ValueTraits<M>::ToValue(get(std::any_cast<const T&>(record))); };
    f.set = [set, type = f.type, fieldName = f.name](std::any& record, const Value& v) {
      M value{};
      if (!ValueTraits<M>::FromValue(v, value))
        throw ValueError("value of type '" + v.TypeName() + "' does not fit member '" + fieldName + "' of type " +
                         type->name);
      set(std::any_cast<T&>(record), std::move(value));
    };
    using Proto = detail::ProtoMember<M>;
    if (!Proto::kRepeated && Proto::Direct(*f.type)) {  // items of repeated properties would need a buffer
      f.writeProto = [get, type = f.type](const void* record, ProtoWriter& out, int number, int depth) {
        Proto::Write(out, *type, number, get(*static_cast<const T*>(record)), depth);
      };
      f.readProto = [set, type = f.type, where = "member '" + f.name + "' of '" + info_.name + "'"](
                        void* record, ProtoReader& in, std::uint32_t wireType, bool, int depth) {
        M value{};
        Proto::Read(in, *type, wireType, value, true, depth);
        try {
          set(*static_cast<T*>(record), std::move(value));
        } catch (const ValueError& e) {
          throw SerializeError(where + ": " + e.what());
        }
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Enters the record (AddSerializeType) and links T to it. A name registered already keeps
  // its first entry.
  const TypeInfo& Register() {
    if (info_.kind == TypeKind::Contract) NumberFields(info_);
    info_.protoDirect = info_.kind == TypeKind::Contract && info_.fields.size() <= 64 &&
                        std::all_of(info_.fields.begin(), info_.fields.end(),
                                    [](const FieldInfo& f) { return f.writeProto && f.readProto; });
    const TypeInfo& entry = TypeRegistry::AddSerializeType(std::move(info_));
    TypeRegistry::BindCpp(typeid(T), entry);
    return entry;
  }

 private:
  static void NumberFields(TypeInfo& info);
  TypeInfo info_;
};

namespace detail {
// Numbers a contract record's members from 1 in the ordinal order of their names.
void NumberContractFields(TypeInfo& info);
}  // namespace detail

template <class T>
void RecordBuilder<T>::NumberFields(TypeInfo& info) {
  detail::NumberContractFields(info);
}

}  // namespace net

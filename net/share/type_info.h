#pragma once
// TypeInfo: one entry of the remote-call type registry. An entry knows its full type name (the
// name that travels in payloads), its kind and, for records, its fields in declaration order
// with accessors, so every serializer can walk a value without knowing its C++ type.
// Entries are created once, never change and live for the whole process: any thread may read.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

class Value;
class ProtoWriter;
class ProtoReader;

// What a value holds. Stored nowhere; numbered for readability only.
enum class ValueKind : std::uint8_t {
  Absent = 0,
  Boolean = 1,
  Byte = 2,
  SByte = 3,
  Int16 = 4,
  UInt16 = 5,
  Int32 = 6,
  UInt32 = 7,
  Int64 = 8,
  UInt64 = 9,
  Single = 10,
  Double = 11,
  Char = 12,
  String = 13,
  Bytes = 14,  // "System.Byte[]"
  Enum = 15,
  Array = 16,
  List = 17,
  Dictionary = 18,
  Record = 19,
};

// The kind of a registry entry; decides which encoding a value of the type travels with.
enum class TypeKind : std::uint8_t {
  Primitive = 0,  // booleans, integers, characters, floats
  String = 1,
  Enum = 2,
  Array = 3,     // byte arrays included
  Generic = 4,   // lists and dictionaries
  Contract = 5,  // records with a Protocol Buffers layout
  Engine = 6,    // the game engine's own value types (entered by code that links the engine)
  Record = 7,    // plain records
};

struct TypeInfo;

// One member of a record. `get` reads the member of a record object as a Value (absent for an
// absent member); `set` stores a Value into it and throws ValueError when the value does not fit.
struct FieldInfo {
  std::string name;
  const TypeInfo* type = nullptr;
  std::int32_t number = 0;  // Protocol Buffers field number of a contract record's member, else 0
  std::function<Value(const std::any& record)> get;
  std::function<void(std::any& record, const Value& value)> set;
  // A contract record's member in Protocol Buffers form straight on the record object, no Value
  // in between (RecordBuilder gives them where the member's type allows): write the member as
  // field `number`; read one occurrence of wire type `wireType`, `first` for the member's first
  // occurrence in the message. Empty when the member has no direct form.
  std::function<void(const void* record, ProtoWriter& out, int number, int depth)> writeProto;
  std::function<void(void* record, ProtoReader& in, std::uint32_t wireType, bool first, int depth)> readProto;
};

struct TypeInfo {
  std::string name;  // full type name, e.g. "System.Int32", "Net.Share.OperationList"
  TypeKind kind = TypeKind::Record;
  ValueKind valueKind = ValueKind::Record;  // what a value of this type holds
  bool valueType = false;                   // a value record: present in every field that declares it

  // Arrays: the element type. Generics: the generic name without arity ("System.Collections.
  // Generic.List") and the type arguments.
  const TypeInfo* element = nullptr;
  std::string genericName;
  std::vector<const TypeInfo*> arguments;

  // Records: members in declaration order, and a factory for an empty object (empty when the
  // type cannot be created).
  std::vector<FieldInfo> fields;
  std::vector<std::uint16_t> numberOrder;  // contract records: indices of `fields` by number
  std::function<std::any()> create;
  // Records made by RecordBuilder: the C++ object inside a record value (nullptr when the value
  // holds another C++ type).
  const void* (*objectOf)(const std::any& record) = nullptr;
  // Contract records whose members all have direct Protocol Buffers forms.
  bool protoDirect = false;

  // Enums: the underlying primitive type and the members (name, value) in declaration order.
  const TypeInfo* underlying = nullptr;
  std::vector<std::pair<std::string, std::int64_t>> members;

  [[nodiscard]] bool IsPrimitive() const { return kind == TypeKind::Primitive; }
  [[nodiscard]] bool IsRecord() const {
    return kind == TypeKind::Contract || kind == TypeKind::Engine || kind == TypeKind::Record;
  }
  // nullptr when the record has no such member.
  [[nodiscard]] const FieldInfo* FieldByName(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
      if (f.name == fieldName) return &f;
    return nullptr;
  }
  [[nodiscard]] const FieldInfo* FieldByNumber(std::int32_t fieldNumber) const {
    for (const FieldInfo& f : fields)
      if (f.number == fieldNumber) return &f;
    return nullptr;
  }
};

}  // namespace net

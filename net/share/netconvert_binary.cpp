/*
 * Encodes typed values as compact binary blocks and decodes them again, using a process-wide table
 * that numbers the registered types. Writer walks a value and emits heads, counts, presence bytes
 * and field numbers; Reader consumes the same items in the same order, so a change to one needs
 * its mirror in the other. Types must be registered before use, and in the same order on both
 * ends, because only their index travels. A call is an outer list of entries: NetConvert handles
 * the name and ordinary arguments, while engine arguments are packed here and merged back by
 * position. Decoding throws on bad input; encoding a call reports to the debug event and returns
 * empty bytes.
 */
#include "net/share/netconvert_binary.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "net/share/detail/store_call.h"
#include "net/share/netconvert.h"
#include "net/share/netconvert_base.h"

namespace net {
namespace {

using Buffer = std::span<const std::uint8_t>;

// ---- registry state ---------------------------------------------------------------------

struct Hooks {
  // The defaults decline every value, so without a listener each record falls through to the plain
  // object block.
  NetConvertBinary::SerializeHandle serialize = NetConvertBinary::MySerializeHandle;
  NetConvertBinary::DeserializeHandle deserialize = NetConvertBinary::MyDeserializeHandle;
};

// Modules are held by pointer so that a NetModule keeps its address while the list grows; byType
// and the references handed out by DefineModule depend on that. The mutex guards both containers.
struct Modules {
  std::mutex mutex;
  std::vector<std::unique_ptr<NetModule>> list;
  std::unordered_map<const TypeInfo*, const NetModule*> byType;
};

// Holds the index table and the hooks under separate locks. Types are stored by full name, not by
// pointer, and resolved through TypeRegistry at lookup time.
class Registry {
 public:
  Registry() { Reset(); }

  // Drops all registered types and both hooks, then numbers the base names again from 0. Modules
  // and debug listeners are kept. Indices handed out earlier for other types are void afterwards.
  void Reset() {
    {
      std::unique_lock lock(mutex_);
      names_.clear();
      indices_.clear();
    }
    // The table lock is released by now: Add takes the same non-recursive mutex, so calling it
    // inside the block above would deadlock.
    SetHooks(std::make_shared<const Hooks>());
    for (std::string_view name : kBaseNames) Add(std::string(name));
  }

  // The index of `name`, registering it under the next free index when it is new.
  std::int16_t Add(const std::string& name) {
    std::unique_lock lock(mutex_);
    if (auto it = indices_.find(name); it != indices_.end()) return it->second;
    // The largest index is 32767. With 32767 names stored the next one still gets index 32767;
    // with 32768 stored there is no index left and the call throws.
    if (names_.size() > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
      throw BinaryFormatError("网络类型索引已用完: " + name);
    const auto index = static_cast<std::int16_t>(names_.size());
    // A name's index is its position in names_, so both containers must change together under the
    // exclusive lock, and entries can't be removed or reordered one at a time.
    names_.push_back(name);
    indices_.emplace(name, index);
    return index;
  }

  std::optional<std::int16_t> IndexOf(const std::string& name) const {
    std::shared_lock lock(mutex_);
    auto it = indices_.find(name);
    if (it == indices_.end()) return std::nullopt;
    return it->second;
  }

  // Null for a negative or unassigned index, and also for a registered name that TypeRegistry
  // doesn't find. Callers decide whether that is an error.
  const TypeInfo* TypeAt(std::int16_t index) const {
    std::string name;
    {
      std::shared_lock lock(mutex_);
      if (index < 0 || static_cast<std::size_t>(index) >= names_.size()) return nullptr;
      // Copied, because a concurrent Add may reallocate the vector once the lock is gone. The
      // lookup in TypeRegistry then runs without holding this lock.
      name = names_[static_cast<std::size_t>(index)];
    }
    return TypeRegistry::Find(name);
  }

  std::size_t Count() const {
    std::shared_lock lock(mutex_);
    return names_.size();
  }

  // Hands out a shared snapshot. A Writer or Reader keeps the pair it started with even when
  // SetHooks replaces it halfway through a value.
  std::shared_ptr<const Hooks> GetHooks() const {
    std::lock_guard lock(hooksMutex_);
    return hooks_;
  }
  void SetHooks(std::shared_ptr<const Hooks> hooks) {
    std::lock_guard lock(hooksMutex_);
    hooks_ = std::move(hooks);
  }

  Modules modules;
  NetConvertBinary::DeBugEvent debug;

  // The order is part of the wire format: System.Int16 is 0, System.String is 10 and the first
  // engine name is 13. Inserting or moving a name shifts the index of each later one and of the
  // types registered after them.
  static constexpr std::string_view kBaseNames[] = {"System.Int16",
                                                    "System.Int32",
                                                    "System.Int64",
                                                    "System.UInt16",
                                                    "System.UInt32",
                                                    "System.UInt64",
                                                    "System.Single",
                                                    "System.Double",
                                                    "System.Boolean",
                                                    "System.Char",
                                                    "System.String",
                                                    "System.Byte",
                                                    "System.SByte",
                                                    engine_types::kVector2,
                                                    engine_types::kVector3,
                                                    engine_types::kVector4,
                                                    engine_types::kQuaternion,
                                                    engine_types::kRect,
                                                    engine_types::kColor,
                                                    engine_types::kColor32};

 private:
  mutable std::shared_mutex mutex_;
  std::vector<std::string> names_;                         // networkTypes: index -> type (by its unique full name)
  std::unordered_map<std::string, std::int16_t> indices_;  // networkType1s: type -> index

  mutable std::mutex hooksMutex_;
  std::shared_ptr<const Hooks> hooks_;
};

// Built on first use, so registration from static initializers in other translation units finds
// the base names already in place.
Registry& State() {
  static Registry registry;
  return registry;
}

bool IsRegistered(const TypeInfo& type) { return State().IndexOf(type.name).has_value(); }

// Dictionaries are told from lists by name on the writing side; the reader goes by the number of
// type arguments first.
bool IsDictionary(const TypeInfo& type) { return type.name.find("Dictionary") != std::string::npos; }

[[noreturn]] void Fail(const std::string& text) { throw BinaryFormatError(text); }

// Writes the bare bytes with no index or kind, so the reader must learn the type from elsewhere: a
// preceding index or the declared type of a field.
void PutPrimitive(ByteWriter& out, const TypeInfo& type, const Value& value) {
  if (!type.IsPrimitive()) Fail("试图写入的类型不是基本类型!");
  // The kind must match exactly, with no widening. An Int32 value written as System.Int64 is
  // refused, since the field width comes from the type and the reader would lose its place.
  if (value.kind() != type.valueKind)
    throw ValueError("value of type '" + value.TypeName() + "' written as " + type.name);
  switch (type.valueKind) {
    case ValueKind::Boolean: out.Put(value.AsBool()); break;
    case ValueKind::Byte: out.Put(static_cast<std::uint8_t>(value.AsUnsigned())); break;
    case ValueKind::SByte: out.Put(static_cast<std::int8_t>(value.AsInteger())); break;
    case ValueKind::Int16: out.Put(static_cast<std::int16_t>(value.AsInteger())); break;
    // A char travels as its 16-bit code unit, in the same form as a UInt16.
    case ValueKind::UInt16:
    case ValueKind::Char: out.Put(static_cast<std::uint16_t>(value.AsUnsigned())); break;
    case ValueKind::Int32: out.Put(static_cast<std::int32_t>(value.AsInteger())); break;
    case ValueKind::UInt32: out.Put(static_cast<std::uint32_t>(value.AsUnsigned())); break;
    case ValueKind::Int64: out.Put(value.AsInteger()); break;
    case ValueKind::UInt64: out.Put(value.AsUnsigned()); break;
    case ValueKind::Single: out.Put(value.AsSingle()); break;
    case ValueKind::Double: out.Put(value.AsDouble()); break;
    default: Fail("试图写入的类型不是基本类型!");
  }
}

Value GetPrimitive(ByteReader& in, const TypeInfo& type) {
  switch (type.valueKind) {
    case ValueKind::Boolean: return Value(in.Get<bool>());
    case ValueKind::Byte: return Value(in.Get<std::uint8_t>());
    case ValueKind::SByte: return Value(in.Get<std::int8_t>());
    case ValueKind::Int16: return Value(in.Get<std::int16_t>());
    case ValueKind::UInt16: return Value(in.Get<std::uint16_t>());
    // The cast matters: it selects the character form of Value, where a plain uint16_t would come
    // back as a UInt16.
    case ValueKind::Char: return Value(static_cast<char16_t>(in.Get<std::uint16_t>()));
    case ValueKind::Int32: return Value(in.Get<std::int32_t>());
    case ValueKind::UInt32: return Value(in.Get<std::uint32_t>());
    case ValueKind::Int64: return Value(in.Get<std::int64_t>());
    case ValueKind::UInt64: return Value(in.Get<std::uint64_t>());
    case ValueKind::Single: return Value(in.Get<float>());
    case ValueKind::Double: return Value(in.Get<double>());
    // A type that is no primitive consumes nothing and yields an absent value.
    default: return Value();
  }
}

// One byte per enum value. Values outside -128..255 would come back as another value, so they
// are refused instead of being cut to their low 8 bits.
std::uint8_t EnumByte(const Value& value) {
  // For example -1 is written as 255, and so is 255 itself; EnumFromByte uses the enum's members
  // to tell them apart. 256 or -129 is refused.
  const std::int64_t v = value.AsInteger();
  if (v < -128 || v > 255) Fail("枚举值" + std::to_string(v) + "超出一个字节, 无法写入[" + value.TypeName() + "]");
  return static_cast<std::uint8_t>(v & 0xFF);
}

// The byte back as a value of the enum: a byte from 128 up stands for a negative value when the
// underlying type is signed and either it is an 8-bit type or only the negative value is a
// member (so -1 "None" reads back as -1).
Value EnumFromByte(const TypeInfo& type, std::uint8_t b) {
  if (type.kind != TypeKind::Enum) Fail("类型[" + type.name + "]不是枚举类型");
  std::int64_t v = b;
  // An enum without a recorded underlying type is treated as Int32, hence signed.
  const ValueKind under = type.underlying ? type.underlying->valueKind : ValueKind::Int32;
  const bool isSigned =
      under == ValueKind::SByte || under == ValueKind::Int16 || under == ValueKind::Int32 || under == ValueKind::Int64;
  if (isSigned && b >= 128) {
    // Byte 255 has the candidates 255 and -1. An Int32 enum with a member -1 and none at 255 gives
    // -1; with members at both, or at neither, 255 stays. An SByte enum takes -1 in each case.
    const std::int64_t negative = static_cast<std::int64_t>(b) - 256;
    bool hasPositive = false;
    bool hasNegative = false;
    for (const auto& member : type.members) {
      hasPositive = hasPositive || member.second == v;
      hasNegative = hasNegative || member.second == negative;
    }
    if (under == ValueKind::SByte || (hasNegative && !hasPositive)) v = negative;
  }
  return Value::Enum(type, v);
}

// A rectangle's object block consists of the end byte alone. Writer and Reader both ask this
// function, and must agree, or the reader would look for fields that were not written.
bool IsBaseRect(const TypeInfo& type) { return type.name == engine_types::kRect; }

// ---- writer -------------------------------------------------------------------------------

class Writer {
 public:
  Writer(ByteWriter& out, std::shared_ptr<const Hooks> hooks) : out_(out), hooks_(std::move(hooks)) {}

  // Writes a self-describing value: a kind byte, the type index, then the body. Kinds are 0
  // primitive, 1 enum, 2 array, 3 string, 4 generic, 5 hooked and 6 object, and DeserializeComplex
  // switches on the same numbers.
  void TopLevel(const Value& value) {
    // An absent value produces no bytes, and empty input decodes to an absent value, so it
    // survives the round trip.
    if (value.IsAbsent()) return;
    const TypeInfo& type = *value.type();
    // Looked up before the first byte is written, so an unregistered type throws with the output
    // still untouched. For an array this is the index of its element type.
    const std::int16_t index = NetConvertBinary::TypeToIndex(type);
    switch (type.kind) {
      case TypeKind::Primitive:
        Head(0, index);
        PutPrimitive(out_, type, value);
        return;
      case TypeKind::Enum:
        Head(1, index);
        out_.PutByte(EnumByte(value));
        return;
      case TypeKind::Array:
        Head(2, index);
        Array(value, type);
        return;
      case TypeKind::String:
        Head(3, index);
        out_.PutText(value.AsString());
        return;
      case TypeKind::Generic:
        Head(4, index);
        Generic(value, type);
        return;
      default: {
        // The hook runs before the head is written, since its answer decides between kind 5 and
        // kind 6. Its bytes go out without a length, so the decoding hook has to know where they
        // end.
        Bytes hooked;
        if (hooks_->serialize(type, value, hooked)) {
          Head(5, index);
          out_.PutBytes(hooked);
        } else {
          Head(6, index);
          Object(type, value);
        }
      }
    }
  }

  // Writes a count and then one record per element: a presence byte, the type index and the body.
  // Lists use the same form. The type of the array itself is not written here.
  void Array(const Value& array, const TypeInfo& type) {
    Enter();
    // TypeToIndex reduces an array to its element type, so an inner int array would carry the
    // index of int and be read back as a single number.
    if (type.element && type.element->kind == TypeKind::Array) Fail("数组元素不能是数组: [" + type.name + "]");
    if (array.kind() == ValueKind::Bytes) {
      const Bytes& bytes = array.AsBytes();
      PutCount(bytes.size());
      // A byte array has its own storage but must look like any other array to the reader, so each
      // byte gets a presence byte and the System.Byte index. The index is looked up once, outside
      // the loop.
      const std::int16_t byteIndex = NetConvertBinary::TypeToIndex(TypeRegistry::Primitive(ValueKind::Byte));
      for (std::uint8_t b : bytes) {
        out_.PutByte(1);
        out_.PutIndex(byteIndex);
        out_.PutByte(b);
      }
    } else {
      const Value::Items& items = array.AsItems();
      PutCount(items.size());
      for (const Value& item : items) Element(item);
    }
    Leave();
  }

  void Element(const Value& item) {
    if (item.IsAbsent()) {
      // An absent element is the single byte 0, with neither index nor body. It still counts
      // towards the element count, so positions are kept.
      out_.PutByte(0);
      return;
    }
    const TypeInfo& type = *item.type();
    if (type.kind == TypeKind::Array) Fail("数组元素不能是数组: [" + type.name + "]");
    out_.PutByte(1);
    // The element's actual type is written, not the declared one, which is what lets an array of
    // general values mix types. Enum elements need an index here too.
    out_.PutIndex(NetConvertBinary::TypeToIndex(type));
    switch (type.kind) {
      case TypeKind::Primitive: PutPrimitive(out_, type, item); return;
      case TypeKind::Enum: out_.PutByte(EnumByte(item)); return;
      case TypeKind::String: out_.PutText(item.AsString()); return;
      case TypeKind::Generic: Generic(item, type); return;
      default: HookedOrObject(type, item);
    }
  }

  // Writes the body only. A dictionary becomes two element blocks, first all keys and then all
  // values; anything else is written like an array.
  void Generic(const Value& value, const TypeInfo& type) {
    if (IsDictionary(type)) {
      const Value::Pairs& pairs = value.AsPairs();
      Enter();
      PutCount(pairs.size());
      for (const auto& pair : pairs) Element(pair.first);
      // The count is repeated before the values, and the reader rejects the block when the two
      // differ.
      PutCount(pairs.size());
      for (const auto& pair : pairs) Element(pair.second);
      Leave();
    } else {
      Array(value, type);
    }
  }

  // Unlike TopLevel, this leaves no mark saying whether the hook or the object form was used. Both
  // ends therefore need hooks that accept the same types, or the nested bytes are misread.
  void HookedOrObject(const TypeInfo& type, const Value& value) {
    Bytes hooked;
    if (hooks_->serialize(type, value, hooked)) {
      out_.PutBytes(hooked);
      return;
    }
    Object(type, value);
  }

  // Writes pairs of field number and body in ascending order, closed by the end byte. A field that
  // is left out costs nothing: a record with values only in fields 0 and 2 is 0, body, 2, body,
  // end byte.
  void Object(const TypeInfo& type, const Value& target) {
    Enter();
    if (!IsBaseRect(type)) {
      const std::any& record = target.AsRecord();
      for (std::size_t i = 0; i < type.fields.size(); ++i) {
        const FieldInfo& field = type.fields[i];
        const Value v = field.get(record);
        // Absent fields are omitted, so on reading they keep whatever the type's create function
        // put there.
        if (v.IsAbsent()) continue;
        const TypeInfo& declared = *field.type;
        // A generic or record field whose declared type is not registered is left out silently,
        // not treated as an error. The other kinds are always sent when they have a value.
        const bool travels = declared.kind == TypeKind::Primitive || declared.kind == TypeKind::Enum ||
                             declared.kind == TypeKind::String || declared.kind == TypeKind::Array ||
                             ((declared.kind == TypeKind::Generic || declared.IsRecord()) && IsRegistered(declared));
        if (!travels) continue;
        // The field number shares its byte with the end mark, so a number equal to kEndByte would
        // close the block early. The test comes after the skips above, so a larger type still
        // works while its late fields are left out.
        if (i >= NetConvertBinary::kEndByte)
          Fail("类型[" + type.name + "]的第" + std::to_string(i) + "个字段超出255个字段的上限");
        out_.PutByte(static_cast<std::uint8_t>(i));
        switch (declared.kind) {
          case TypeKind::Primitive: PutPrimitive(out_, declared, v); break;
          case TypeKind::Enum: out_.PutByte(EnumByte(v)); break;
          case TypeKind::String: out_.PutText(v.AsString()); break;
          case TypeKind::Array:
            // Array fields carry the element index ahead of the count, while generic fields have
            // no index. Reader::Object reads exactly this extra index for arrays.
            out_.PutIndex(NetConvertBinary::TypeToIndex(declared));
            Array(v, declared);
            break;
          case TypeKind::Generic: Generic(v, declared); break;
          default: HookedOrObject(declared, v);
        }
      }
    }
    out_.PutByte(NetConvertBinary::kEndByte);
    Leave();
  }

 private:
  void Head(std::uint8_t kind, std::int16_t index) {
    out_.PutByte(kind);
    out_.PutIndex(index);
  }
  // Counts travel as signed 32-bit numbers, so a larger size would turn into a wrong or negative
  // count.
  void PutCount(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) Fail("too many elements for one block");
    out_.PutCount(static_cast<std::int32_t>(n));
  }
  // Each array, dictionary or object block adds one level. The limit stops deep or self-containing
  // values before the recursion exhausts the stack. A throw skips Leave, which does no harm
  // because the Writer is abandoned with it.
  void Enter() {
    if (++depth_ > NetConvertBinary::kMaxDepth) Fail("value nested too deeply");
  }
  void Leave() { --depth_; }

  ByteWriter& out_;
  std::shared_ptr<const Hooks> hooks_;
  int depth_ = 0;
};

// ---- reader -------------------------------------------------------------------------------

class Reader {
 public:
  // The buffer is kept beside the cursor because hooks receive the raw bytes and the cursor is
  // rebuilt from them afterwards.
  Reader(Buffer buffer, std::size_t pos, std::shared_ptr<const Hooks> hooks)
      : buffer_(buffer), in_(buffer, pos, buffer.size()), hooks_(std::move(hooks)) {}

  ByteReader& In() { return in_; }

  // Reads an index where a type is required. The position is noted first so that the error points
  // at the index itself and not behind it.
  const TypeInfo& TypeByIndex() {
    const std::size_t at = in_.Pos();
    const std::int16_t index = in_.GetIndex();
    const TypeInfo* type = NetConvertBinary::IndexToType(index);
    if (!type)
      Fail("type index " + std::to_string(index) + " at position " + std::to_string(at) + " is not registered");
    return *type;
  }

  // A count followed by its element records, as a new array of `element`.
  Value NewArray(const TypeInfo& element) {
    Enter();
    const std::int32_t n = in_.GetCount(1);
    std::vector<Value> items(static_cast<std::size_t>(n));
    Elements(element, items);
    Leave();
    // The array type is derived from the element, since no index stands for an array type.
    return Value::Array(TypeRegistry::ArrayOf(element), std::move(items));
  }

  // Fills the slots already in `items`; their number decides how many records are read. The caller
  // must have consumed the count.
  void Elements(const TypeInfo& element, std::vector<Value>& items) {
    // Types are compared by address, so each type must have a single TypeInfo. The general element
    // type accepts whatever index a record names; any other must match it exactly.
    const bool general = &element == &NetConvertBase::GeneralType();
    for (Value& slot : items) {
      // Zero marks an absent element with nothing after it; any other byte is taken as present.
      if (in_.GetByte() == 0) {
        slot = Value();
        continue;
      }
      const TypeInfo& type = TypeByIndex();
      if (!general && &type != &element)
        Fail("element of type [" + type.name + "] in an array of [" + element.name + "]");
      slot = ByType(type);
    }
  }

  // A value whose type is known: primitive bytes, an enum byte, a text, the generic blocks,
  // or the hook's value or an object block.
  Value ByType(const TypeInfo& type) {
    switch (type.kind) {
      case TypeKind::Primitive: return GetPrimitive(in_, type);
      case TypeKind::Enum: return EnumFromByte(type, in_.GetByte());
      case TypeKind::String: return Value(in_.GetText());
      case TypeKind::Generic: return Generic(type);
      case TypeKind::Array: Fail("数组元素不能是数组: [" + type.name + "]");
      default: return HookedOrObject(type);
    }
  }

  // Reads what Writer::Generic wrote. Two type arguments select the key and value blocks, one
  // selects a list; any other number is an error, because the element types would be unknown.
  Value Generic(const TypeInfo& type) {
    if (type.arguments.size() == 2 || (type.arguments.empty() && IsDictionary(type))) {
      if (type.arguments.size() != 2) Fail("dictionary type [" + type.name + "] without arguments");
      Enter();
      const std::int32_t n = in_.GetCount(2);
      std::vector<Value> keys(static_cast<std::size_t>(n));
      Elements(*type.arguments[0], keys);
      const std::size_t at = in_.Pos();
      const std::int32_t valueCount = in_.Get<std::int32_t>();
      // Keys and values are paired by position, so unequal counts can't be matched up. With 3 keys
      // and a value count of 2 the block is refused before any value is read.
      if (valueCount != n)
        Fail("dictionary values block at position " + std::to_string(at) + " counts " + std::to_string(valueCount) +
             ", keys " + std::to_string(n));
      std::vector<Value> values(static_cast<std::size_t>(n));
      Elements(*type.arguments[1], values);
      Value::Pairs pairs;
      pairs.reserve(keys.size());
      for (std::size_t i = 0; i < keys.size(); ++i) pairs.emplace_back(std::move(keys[i]), std::move(values[i]));
      Leave();
      return Value::Dictionary(type, std::move(pairs));
    }
    if (type.arguments.size() != 1) Fail("list type [" + type.name + "] without one argument");
    Enter();
    const std::int32_t n = in_.GetCount(1);
    std::vector<Value> items(static_cast<std::size_t>(n));
    Elements(*type.arguments[0], items);
    Leave();
    return Value::List(type, std::move(items));
  }

  // The hook is asked first, in the same order as on the writing side. If it declines, the bytes
  // are read as an object block.
  Value HookedOrObject(const TypeInfo& type) {
    if (auto hooked = Hooked(type)) return std::move(*hooked);
    return Object(type);
  }

  // Gives the hook a copy of the position, to be advanced past the bytes it uses. When it
  // declines, the copy is dropped and the cursor stays put, so the object form can still read from
  // the same place.
  std::optional<Value> Hooked(const TypeInfo& type) {
    std::size_t pos = in_.Pos();
    Value out;
    if (!hooks_->deserialize(buffer_.first(in_.End()), pos, type, out)) return std::nullopt;
    // A hook may consume nothing, but it may neither step back nor pass the end; both would make
    // later reads use the wrong bytes.
    if (pos < in_.Pos() || pos > in_.End()) Fail("the decoder hook moved outside the buffer");
    in_ = ByteReader(buffer_, pos, in_.End());
    return out;
  }

  // Creates an empty record and sets the fields found in the block. Only records with a create
  // function can be read.
  Value Object(const TypeInfo& type) {
    if (!type.IsRecord()) Fail("类型[" + type.name + "]不是对象类型");
    if (!type.create) Fail("类型[" + type.name + "]无法创建");
    Enter();
    std::any record = type.create();
    // Zero for a rectangle, so the loop is skipped and the check below expects the end byte at
    // once.
    const std::size_t fieldCount = IsBaseRect(type) ? 0 : type.fields.size();
    for (std::size_t i = 0; i < fieldCount; ++i) {
      // Peeks, so that a number belonging to a later field stays in place. With 0, 2, end: i = 0
      // reads field 0, i = 1 sees 2 and moves on, i = 2 reads field 2. This works only for
      // ascending numbers.
      const std::uint8_t next = in_.PeekByte();
      if (next == NetConvertBinary::kEndByte) break;
      if (next != i) continue;
      in_.GetByte();
      const FieldInfo& field = type.fields[i];
      const TypeInfo& declared = *field.type;
      Value v;
      switch (declared.kind) {
        case TypeKind::Primitive: v = GetPrimitive(in_, declared); break;
        case TypeKind::Enum: v = EnumFromByte(declared, in_.GetByte()); break;
        case TypeKind::String: v = Value(in_.GetText()); break;
        case TypeKind::Array: {
          (void)TypeByIndex();
          if (!declared.element) Fail("array type [" + declared.name + "] without element");
          // The element type comes from the declared field. The index just read must be
          // registered, but it doesn't choose the type.
          v = NewArray(*declared.element);
          break;
        }
        case TypeKind::Generic:
          if (!IsRegistered(declared)) continue;
          v = Generic(declared);
          break;
        default:
          if (!declared.IsRecord() || !IsRegistered(declared)) continue;
          v = HookedOrObject(declared);
      }
      field.set(record, v);
    }
    // A field number that is out of order, repeated or beyond the type's fields is never matched
    // by the loop. It is still under the cursor here and fails this check.
    const std::size_t at = in_.Pos();
    if (in_.GetByte() != NetConvertBinary::kEndByte)
      Fail("object block of [" + type.name + "] has no end byte at position " + std::to_string(at));
    Leave();
    return Value::Record(type, std::move(record));
  }

 private:
  void Enter() {
    if (++depth_ > NetConvertBinary::kMaxDepth) Fail("value nested too deeply");
  }
  void Leave() { --depth_; }

  Buffer buffer_;
  ByteReader in_;
  std::shared_ptr<const Hooks> hooks_;
  int depth_ = 0;
};

// ---- the outer list of a call -----------------------------------------------------------

struct RawEntry {
  std::size_t begin = 0;  // the whole field, tag included
  std::size_t end = 0;
  std::string type;
  Bytes buffer;
};

// Splits a call payload into its entries and records the byte range of each, so that callers can
// copy entries unchanged without encoding them again. Anything malformed throws.
std::vector<RawEntry> ParseOuter(Buffer payload) {
  using google::protobuf::internal::WireFormatLite;
  using google::protobuf::io::CodedInputStream;
  if (payload.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) Fail("payload too large");
  CodedInputStream in(payload.data(), static_cast<int>(payload.size()));
  std::vector<RawEntry> entries;
  while (true) {
    const std::size_t begin = static_cast<std::size_t>(in.CurrentPosition());
    const std::uint32_t tag = in.ReadTag();
    // ReadTag gives 0 both at the end and for a broken or zero tag. Only a position at the very
    // end means the payload is complete.
    if (tag == 0) {
      if (begin != payload.size()) Fail("malformed call payload at position " + std::to_string(begin));
      break;
    }
    // Field 1 is an entry and must be length-delimited, as NetConvert requires; other fields
    // are skipped.
    if (tag >> 3 == 1 && tag != ((1u << 3) | 2u))
      Fail("call payload entry at position " + std::to_string(begin) + " is not length-delimited");
    if (tag != ((1u << 3) | 2u)) {
      if (!WireFormatLite::SkipField(&in, tag)) Fail("malformed call payload at position " + std::to_string(begin));
      continue;
    }
    std::uint32_t length = 0;
    // Checked before the limit is set, so an entry claiming more bytes than remain is refused and
    // not cut short.
    if (!in.ReadVarint32(&length) || length > static_cast<std::uint32_t>(in.BytesUntilLimit()))
      Fail("call payload entry at position " + std::to_string(begin) + " runs past the end");
    // Confines the inner reads to this entry: ReadTag returns 0 at the limit, which ends the inner
    // loop.
    const auto limit = in.PushLimit(static_cast<int>(length));
    RawEntry entry;
    entry.begin = begin;
    while (true) {
      const std::uint32_t inner = in.ReadTag();
      if (inner == 0) break;
      std::string bytes;
      // The two tags are 10 for the buffer and 18 for the type, in either order. A repeated member
      // overwrites the earlier one, and a missing one stays empty.
      if (inner == ((1u << 3) | 2u) || inner == ((2u << 3) | 2u)) {
        std::uint32_t n = 0;
        if (!in.ReadVarint32(&n) || n > static_cast<std::uint32_t>(in.BytesUntilLimit()) ||
            !in.ReadString(&bytes, static_cast<int>(n)))
          Fail("malformed entry in the call payload at position " + std::to_string(begin));
        if (inner >> 3 == 1) entry.buffer.assign(bytes.begin(), bytes.end());
        else entry.type = std::move(bytes);
      } else if (inner >> 3 == 1 || inner >> 3 == 2 || !WireFormatLite::SkipField(&in, inner)) {
        // A value or type member that is not length-delimited is a damaged entry.
        Fail("malformed entry in the call payload at position " + std::to_string(begin));
      }
    }
    // A zero or damaged tag can stop the inner loop early. Bytes left before the limit show that
    // this happened.
    if (in.BytesUntilLimit() != 0) Fail("malformed entry in the call payload at position " + std::to_string(begin));
    in.PopLimit(limit);
    entry.end = static_cast<std::size_t>(in.CurrentPosition());
    entries.push_back(std::move(entry));
  }
  return entries;
}

// One outer field holding Data { 1: buffer, 2: type }.
void AppendEntry(Bytes& out, const std::string& type, const Bytes& buffer) {
  std::string data;
  {
    // The inner scope matters: the coded stream hands its bytes to the string when destroyed, so
    // `data` has its final size only after the block.
    google::protobuf::io::StringOutputStream stream(&data);
    google::protobuf::io::CodedOutputStream coded(&stream);
    // An empty buffer is omitted altogether, and ParseOuter leaves the member empty in that case.
    if (!buffer.empty()) {
      coded.WriteTag((1u << 3) | 2u);
      coded.WriteVarint32(static_cast<std::uint32_t>(buffer.size()));
      coded.WriteRaw(buffer.data(), static_cast<int>(buffer.size()));
    }
    coded.WriteTag((2u << 3) | 2u);
    coded.WriteVarint32(static_cast<std::uint32_t>(type.size()));
    coded.WriteString(type);
  }
  std::string field;
  {
    google::protobuf::io::StringOutputStream stream(&field);
    google::protobuf::io::CodedOutputStream coded(&stream);
    coded.WriteTag((1u << 3) | 2u);
    coded.WriteVarint32(static_cast<std::uint32_t>(data.size()));
    coded.WriteString(data);
  }
  out.insert(out.end(), field.begin(), field.end());
}

bool IsEngineType(const TypeInfo& type) { return type.kind == TypeKind::Engine; }

}  // namespace

// ---- registry -----------------------------------------------------------------------------

void NetConvertBinary::Init() { State().Reset(); }

// Adding a name twice returns its existing index, so this has no effect on a table that already
// holds the base names.
void NetConvertBinary::AddNetworkBaseType() {
  for (std::string_view name : Registry::kBaseNames) State().Add(std::string(name));
}

// Arrays travel under the index of their element type and are refused here, as are enums. An enum
// used at top level or as an array element gets its index through a module instead; as an object
// field it needs none.
void NetConvertBinary::AddNetworkType(const TypeInfo& type) {
  if (type.kind == TypeKind::Array) Fail("数组类型自动识别，无需注册，请取消数组注册！");
  if (type.kind == TypeKind::Enum) Fail("枚举类型自动识别，无需注册，请取消枚举注册！");
  State().Add(type.name);
}

void NetConvertBinary::AddNetworkType(std::span<const TypeInfo* const> types) {
  for (const TypeInfo* type : types)
    if (type) AddNetworkType(*type);
}

// Registers in the order of the module's list, which therefore fixes the indices. Null entries,
// arrays and generics are passed over without an error, while enums are accepted.
void NetConvertBinary::AddNetworkTypeAssembly(const NetModule& module) {
  for (const TypeInfo* type : module.types) {
    if (!type || type->kind == TypeKind::Array || type->kind == TypeKind::Generic) continue;
    // A record without a create function could be written but never read back, so it gets no
    // index.
    if (type->IsRecord() && !type->create) continue;
    State().Add(type->name);
  }
}

// Registers the whole module that the value's type belongs to, not just that type. An absent value
// or a type in no module does nothing.
void NetConvertBinary::AddNetworkTypeAssembly(const Value& value) {
  if (value.IsAbsent()) return;
  if (const NetModule* module = FindModule(*value.type())) AddNetworkTypeAssembly(*module);
}

void NetConvertBinary::AddNetworkAssembly(std::span<const NetModule* const> modules) {
  for (const NetModule* module : modules)
    if (module) AddNetworkTypeAssembly(*module);
}

const NetModule& NetConvertBinary::DefineModule(std::string name, std::vector<const TypeInfo*> types) {
  Modules& m = State().modules;
  std::lock_guard lock(m.mutex);
  for (const auto& existing : m.list)
    if (existing->name == name) return *existing;
  auto module = std::make_unique<NetModule>(NetModule{std::move(name), std::move(types)});
  // try_emplace leaves an existing entry alone, so a type listed by several modules belongs to the
  // one defined first.
  for (const TypeInfo* type : module->types)
    if (type) m.byType.try_emplace(type, module.get());
  m.list.push_back(std::move(module));
  return *m.list.back();
}

const NetModule* NetConvertBinary::FindModule(const TypeInfo& type) {
  Modules& m = State().modules;
  std::lock_guard lock(m.mutex);
  auto it = m.byType.find(&type);
  return it == m.byType.end() ? nullptr : it->second;
}

const NetModule& NetConvertBinary::NetShareModule() {
  // Built once, on the first call. Names that TypeRegistry doesn't know at that moment are left
  // out and are not picked up later.
  static const NetModule& module = []() -> const NetModule& {
    static constexpr std::string_view kNames[] = {"Net.Vector2",
                                                  "Net.Vector3",
                                                  "Net.Vector4",
                                                  "Net.Quaternion",
                                                  "Net.Rect",
                                                  "Net.Color",
                                                  "Net.Color32",
                                                  "Net.Matrix3x3",
                                                  "Net.Matrix4x4",
                                                  "Net.Share.Data",
                                                  "Net.Share.Operation",
                                                  "Net.Share.OperationList",
                                                  "Net.Share.SendBuffer",
                                                  "Net.Share.RevdBuffer",
                                                  "Net.Share.ReceiveBuffer",
                                                  "Net.Share.SendRTBuffer",
                                                  "Net.Share.RevdRTBuffer"};
    std::vector<const TypeInfo*> types;
    for (std::string_view name : kNames)
      if (const TypeInfo* type = TypeRegistry::Find(name)) types.push_back(type);
    return DefineModule("Net.Share", std::move(types));
  }();
  return module;
}

const TypeInfo* NetConvertBinary::IndexToType(std::int16_t typeIndex) { return State().TypeAt(typeIndex); }

// Arrays are unwrapped to their innermost element, so int and an array of int share one index. The
// kind byte or the declared field type tells the reader which is meant. Throws when that element
// type is not registered.
std::int16_t NetConvertBinary::TypeToIndex(const TypeInfo& type) {
  const TypeInfo* t = &type;
  for (int depth = 0; t->kind == TypeKind::Array && t->element; ++depth) {
    if (depth > TypeRegistry::kMaxNameDepth) break;
    t = t->element;
  }
  if (auto index = State().IndexOf(t->name)) return *index;
  Fail("网络类中没有注册[" + t->name + "]类");
}

std::size_t NetConvertBinary::TypeCount() { return State().Count(); }

void NetConvertBinary::AddListener(SerializeHandle serializeHandle, DeserializeHandle deserializeHandle) {
  if (!serializeHandle) Fail("不允许序列化为空");
  // Published hooks are never changed in place, because a running Writer or Reader may share them.
  // A copy is altered and then swapped in, which also carries over the other handle.
  auto hooks = std::make_shared<Hooks>(*State().GetHooks());
  hooks->serialize = std::move(serializeHandle);
  State().SetHooks(hooks);
  if (!deserializeHandle) Fail("不允许反序列化为空");
  auto both = std::make_shared<Hooks>(*hooks);
  both->deserialize = std::move(deserializeHandle);
  State().SetHooks(std::move(both));
}

void NetConvertBinary::RemoveListener() { State().SetHooks(std::make_shared<const Hooks>()); }

// Declines each value, which sends the caller on to the object block.
bool NetConvertBinary::MySerializeHandle(const TypeInfo&, const Value&, Bytes& out) {
  out.clear();
  return false;
}

bool NetConvertBinary::MyDeserializeHandle(std::span<const std::uint8_t>, std::size_t&, const TypeInfo&, Value& out) {
  out = Value();
  return false;
}

NetConvertBinary::DeBugEvent& NetConvertBinary::DeBug() { return State().debug; }

// ---- values -------------------------------------------------------------------------------

Bytes NetConvertBinary::SerializeComplex(const Value& par) {
  ByteWriter out;
  Writer(out, State().GetHooks()).TopLevel(par);
  return out.Take();
}

// Reads self-describing values until the range ends and passes on only the last one. The callback
// runs once even for empty input, with an absent value.
void NetConvertBinary::DeserializeComplex(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count,
                                          const std::function<void(Value)>& par) {
  // Here `count` is an end position measured from the start of the buffer, not from `index`: index
  // 4 with count 10 reads bytes 4 to 9. A count beyond the buffer is cut to its size.
  const Buffer readable = buffer.first(count < buffer.size() ? count : buffer.size());
  Reader reader(readable, index, State().GetHooks());
  ByteReader& in = reader.In();
  Value last;
  while (!in.AtEnd()) {
    const std::size_t at = in.Pos();
    const std::uint8_t kind = in.GetByte();
    const TypeInfo* type = IndexToType(in.GetIndex());
    // An unknown index ends the loop without an error, since the length of the body can't be
    // known. The value decoded before it, if there is one, is the result.
    if (!type) break;
    // The kind byte and the index come separately from the input, so they are checked against each
    // other before the body is read by the rules of the kind.
    auto require = [&](bool ok) {
      if (!ok)
        Fail("value kind " + std::to_string(kind) + " at position " + std::to_string(at) + " does not fit type [" +
             type->name + "]");
    };
    switch (kind) {
      case 0:
        require(type->kind == TypeKind::Primitive);
        last = GetPrimitive(in, *type);
        break;
      case 1:
        require(type->kind == TypeKind::Enum);
        last = EnumFromByte(*type, in.GetByte());
        break;
      // The index names the element type here, so there is no array type to check it against.
      case 2: last = reader.NewArray(*type); break;
      case 3:
        require(type->kind == TypeKind::String);
        last = Value(in.GetText());
        break;
      case 4:
        require(type->kind == TypeKind::Generic);
        last = reader.Generic(*type);
        break;
      case 5: {
        require(type->IsRecord() || type->kind == TypeKind::Generic);
        auto hooked = reader.Hooked(*type);
        // The head says that a hook wrote this body, so reading it as an object block would be
        // meaningless. A declining hook is an error here, unlike for nested values.
        if (!hooked) Fail("no decoder hook handles [" + type->name + "]");
        last = std::move(*hooked);
        break;
      }
      case 6:
        require(type->IsRecord());
        last = reader.Object(*type);
        break;
      default: Fail("unknown value kind " + std::to_string(kind) + " at position " + std::to_string(at));
    }
  }
  if (par) par(std::move(last));
}

Value NetConvertBinary::DeserializeComplex(std::span<const std::uint8_t> buffer) {
  Value result;
  DeserializeComplex(buffer, 0, buffer.size(), [&result](Value v) { result = std::move(v); });
  return result;
}

Bytes NetConvertBinary::WriteValue(const Value& value) {
  if (value.IsAbsent()) Fail("试图写入的类型不是基本类型!");
  return WriteValue(*value.type(), value);
}

// Writes the bare primitive without its index. The matching reader is the ToBaseValue overload
// that takes the type.
Bytes NetConvertBinary::WriteValue(const TypeInfo& type, const Value& value) {
  ByteWriter out;
  PutPrimitive(out, type, value);
  return out.Take();
}

Value NetConvertBinary::ToBaseValue(const TypeInfo& type, std::span<const std::uint8_t> buffer, std::size_t& index) {
  // For a type that is no primitive the result is absent and `index` stays where it was.
  if (!type.IsPrimitive()) return Value();
  ByteReader in(buffer, index, buffer.size());
  Value v = GetPrimitive(in, type);
  // Moved only after a successful read, so a throw leaves the caller's position unchanged.
  index = in.Pos();
  return v;
}

// Expects a type index before the bytes, which WriteValue doesn't write.
Value NetConvertBinary::ToBaseValue(std::span<const std::uint8_t> buffer, std::size_t& index) {
  Reader reader(buffer, index, State().GetHooks());
  const TypeInfo& type = reader.TypeByIndex();
  std::size_t pos = reader.In().Pos();
  Value v = ToBaseValue(type, buffer, pos);
  index = pos;
  return v;
}

// Writes the count and the elements but no head, so the reader must be told the element type.
// Nesting depth starts again at zero for each call.
void NetConvertBinary::WriteArray(ByteWriter& stream, const Value& array) {
  if (array.kind() != ValueKind::Array && array.kind() != ValueKind::Bytes && array.kind() != ValueKind::List)
    throw ValueError("value of type '" + array.TypeName() + "' is not an array");
  Writer(stream, State().GetHooks()).Array(array, *array.type());
}

void NetConvertBinary::WriteObject(ByteWriter& stream, const TypeInfo& type, const Value& target) {
  // The type is compared by address: the target must be a record of exactly this type, because its
  // fields are read through this type's getters.
  if (!type.IsRecord() || target.type() != &type)
    throw ValueError("value of type '" + target.TypeName() + "' written as record " + type.name);
  Writer(stream, State().GetHooks()).Object(type, target);
}

// Reads no count: it fills as many slots as `items` already has. To read what WriteArray wrote,
// consume the count first or use the overload that returns a new array.
void NetConvertBinary::ToArray(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& element,
                               std::vector<Value>& items) {
  Reader reader(buffer, index, State().GetHooks());
  reader.Elements(element, items);
  index = reader.In().Pos();
}

Value NetConvertBinary::ToArray(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& element) {
  Reader reader(buffer, index, State().GetHooks());
  Value v = reader.NewArray(element);
  index = reader.In().Pos();
  return v;
}

// Reads a type index and then the enum's byte. An index that names anything other than an enum
// throws.
Value NetConvertBinary::ToEnum(std::span<const std::uint8_t> buffer, std::size_t& index) {
  Reader reader(buffer, index, State().GetHooks());
  const TypeInfo& type = reader.TypeByIndex();
  Value v = EnumFromByte(type, reader.In().GetByte());
  index = reader.In().Pos();
  return v;
}

std::string NetConvertBinary::ToString(std::span<const std::uint8_t> buffer, std::size_t& index) {
  ByteReader in(buffer, index, buffer.size());
  std::string text = in.GetText();
  index = in.Pos();
  return text;
}

// Reads a plain object block as WriteObject writes it. The hook is not asked for this outer
// record, only for records nested in it.
Value NetConvertBinary::ToObject(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& type) {
  Reader reader(buffer, index, State().GetHooks());
  Value v = reader.Object(type);
  index = reader.In().Pos();
  return v;
}

// Takes the type from an index in front of the block; otherwise like the overload above.
Value NetConvertBinary::ToObject(std::span<const std::uint8_t> buffer, std::size_t& index) {
  Reader reader(buffer, index, State().GetHooks());
  const TypeInfo& type = reader.TypeByIndex();
  Value v = reader.Object(type);
  index = reader.In().Pos();
  return v;
}

Value NetConvertBinary::ToDictionary(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& type) {
  // The number of arguments is what makes Reader::Generic choose the dictionary form, so it is
  // checked before anything is read.
  if (type.arguments.size() != 2) throw ValueError(type.name + " is not a dictionary type");
  Reader reader(buffer, index, State().GetHooks());
  Value v = reader.Generic(type);
  index = reader.In().Pos();
  return v;
}

Value NetConvertBinary::ToList(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& type) {
  if (type.arguments.size() != 1) throw ValueError(type.name + " is not a list type");
  Reader reader(buffer, index, State().GetHooks());
  Value v = reader.Generic(type);
  index = reader.In().Pos();
  return v;
}

// ---- calls --------------------------------------------------------------------------------

Bytes NetConvertBinary::Serialize(const std::optional<std::string>& funcName, const std::vector<Value>& pars) {
  try {
    std::vector<Value> others;
    for (std::size_t i = 0; i < pars.size(); ++i) {
      // An absent argument has no type to write down, so it fails the whole call. The message
      // counts arguments from 1.
      if (pars[i].IsAbsent()) Fail("第" + std::to_string(i + 1) + "个参数为空, 无法序列化");
      if (!IsEngineType(*pars[i].type())) others.push_back(pars[i]);
    }
    // The name and every non-engine argument as NetConvert writes them; its entries are kept
    // byte for byte and the engine arguments are put back in between.
    const Bytes base = NetConvert::Serialize(funcName, others);
    if (base.empty()) Fail("参数无法序列化 (详见网络日志)");
    const std::vector<RawEntry> entries = ParseOuter(base);
    // One entry for the name plus one for each non-engine argument. Another number means the
    // entries can't be assigned to arguments by position.
    if (entries.size() != others.size() + 1) Fail("参数无法序列化 (详见网络日志)");
    auto raw = [&base](const RawEntry& e) {
      return std::span<const std::uint8_t>(base).subspan(e.begin, e.end - e.begin);
    };
    Bytes out;
    const auto first = raw(entries[0]);
    out.insert(out.end(), first.begin(), first.end());
    std::size_t next = 1;
    // For the arguments int, vector, string, NetConvert gave the entries name, int, string. This
    // walk copies int, inserts the packed vector and then copies string, which restores the
    // caller's order.
    for (const Value& par : pars) {
      const TypeInfo& type = *par.type();
      if (IsEngineType(type)) {
        AppendEntry(out, type.name, SerializeComplex(par));
      } else {
        const auto entry = raw(entries[next++]);
        out.insert(out.end(), entry.begin(), entry.end());
      }
    }
    return out;
  } catch (const std::exception& e) {
    DeBug().Invoke(std::string(e.what()));
  } catch (...) {
    DeBug().Invoke("unknown error while encoding a call");
  }
  return {};
}

Bytes NetConvertBinary::Serialize(const std::vector<Value>& pars) { return Serialize(std::string(), pars); }

void NetConvertBinary::Deserialize(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count,
                                   const Callback& func) {
  // Here `count` is a length from `index`. Comparing it with the remaining size avoids the
  // overflow that index + count could produce. Unlike Serialize, errors are thrown to the caller.
  if (index > buffer.size() || count > buffer.size() - index)
    Fail("call range [" + std::to_string(index) + ", +" + std::to_string(count) + ") lies outside a buffer of " +
         std::to_string(buffer.size()) + " bytes");
  const Buffer payload = buffer.subspan(index, count);
  const std::vector<RawEntry> entries = ParseOuter(payload);
  if (entries.empty()) Fail("call payload without a function name");

  // Engine values are decoded here; the name and all other entries go through NetConvert in
  // one payload, in order.
  std::vector<std::optional<Value>> values(entries.size());
  Bytes rest;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RawEntry& e = entries[i];
    // Entry 0 is the function name and is handed on even when its type isn't found, leaving the
    // judgement to NetConvert.
    const TypeInfo* type = i == 0 ? TypeRegistry::Find(e.type) : GetTypeAll(e.type);
    if (i > 0 && !type) {
      // An unknown type yields an absent argument and not an error. This fills the slot, whereas
      // an empty optional means that the value is still to come from NetConvert.
      values[i] = Value();
      continue;
    }
    if (type && IsEngineType(*type)) {
      if (i == 0) Fail("the first value of a call must be the function name");
      values[i] = DeserializeComplex(e.buffer);
      continue;
    }
    // Copies the original bytes, tag included, so that `rest` is itself a valid payload.
    rest.insert(rest.end(), payload.begin() + static_cast<std::ptrdiff_t>(e.begin),
                payload.begin() + static_cast<std::ptrdiff_t>(e.end));
  }
  std::optional<std::string> name;
  std::vector<Value> others;
  try {
    // The callback only stores the results. `func` is called after the try block, so exceptions
    // from the user's handler pass through unaltered.
    NetConvert::Deserialize(rest, 0, static_cast<std::int64_t>(rest.size()),
                            [&](const std::optional<std::string>& n, std::vector<Value>& p) {
                              name = n;
                              others = std::move(p);
                            });
  } catch (const BinaryFormatError&) {
    throw;
  } catch (const std::exception& e) {
    // Other errors from NetConvert are turned into BinaryFormatError, so callers have one type to
    // catch for a bad payload.
    Fail(e.what());
  }
  if (!name) Fail("call payload without a function name");
  std::vector<Value> pars;
  pars.reserve(entries.size() - 1);
  std::size_t next = 0;
  // Fills the gaps in order. With entries name, int, vector, string, the slot for the vector is
  // already set, and others holds int and string, taken for positions 1 and 3.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (values[i]) {
      pars.push_back(std::move(*values[i]));
    } else {
      // NetConvert may deliver fewer values than there were entries; the missing ones can't be
      // assigned, so the call is refused.
      if (next >= others.size()) Fail("malformed call payload");
      pars.push_back(std::move(others[next++]));
    }
  }
  if (func) func(name, pars);
}

void NetConvertBinary::Deserialize(std::span<const std::uint8_t> buffer, const Callback& func) {
  Deserialize(buffer, 0, buffer.size(), func);
}

// Collects the call into a FuncData through the callback form, so the same range check and the
// same exceptions apply.
FuncData NetConvertBinary::Deserialize(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count) {
  FuncData data;
  Deserialize(buffer, index, count, detail::StoreCall(data));
  return data;
}

FuncData NetConvertBinary::Deserialize(std::span<const std::uint8_t> buffer) {
  return Deserialize(buffer, 0, buffer.size());
}

}  // namespace net

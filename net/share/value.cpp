/*
 * Builds, reads and compares values that carry a kind tag, a variant with the data and, for some
 * kinds, a registry entry for their type. The factories check the kind of type or the numeric
 * range before storing, and the accessors check the tag before opening the variant, so a mismatch
 * ends in a ValueError. Arrays, lists, dictionaries and records sit behind a shared pointer to
 * const data. A value without its own entry gets one from the registry by kind, and equality
 * relies on these entries being unique, since it compares their addresses.
 */
#include "net/share/value.h"

#include <limits>

#include "net/share/type_registry.h"

namespace net {
namespace {

const char* KindText(ValueKind kind) {
  switch (kind) {
    case ValueKind::Absent: return "absent";
    case ValueKind::Enum: return "enum";
    case ValueKind::Array: return "array";
    case ValueKind::List: return "list";
    case ValueKind::Dictionary: return "dictionary";
    case ValueKind::Record: return "record";
    default: return "primitive";
  }
}

// Prefers the full type name and falls back to the general word for kinds without a fixed one:
// AsBool on an Int32 reports "value is System.Int32, not System.Boolean". Being noreturn, it lets
// the integer accessors end without a return statement.
[[noreturn]] void WrongKind(ValueKind have, const char* wanted) {
  const std::string_view name = KindTypeName(have);
  throw ValueError(std::string("value is ") + (name.empty() ? KindText(have) : std::string(name)) + ", not " + wanted);
}

// These two groups mirror the storage: signed kinds and enums are held as std::int64_t, unsigned
// kinds and Char as std::uint64_t. A kind in the wrong group would make std::get throw
// std::bad_variant_access. Boolean belongs to neither because it is held as bool.
bool IsSignedKind(ValueKind k) {
  return k == ValueKind::SByte || k == ValueKind::Int16 || k == ValueKind::Int32 || k == ValueKind::Int64 ||
         k == ValueKind::Enum;
}
bool IsUnsignedKind(ValueKind k) {
  return k == ValueKind::Byte || k == ValueKind::UInt16 || k == ValueKind::UInt32 || k == ValueKind::UInt64 ||
         k == ValueKind::Char;
}

}  // namespace

std::string_view KindTypeName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Boolean: return "System.Boolean";
    case ValueKind::Byte: return "System.Byte";
    case ValueKind::SByte: return "System.SByte";
    case ValueKind::Int16: return "System.Int16";
    case ValueKind::UInt16: return "System.UInt16";
    case ValueKind::Int32: return "System.Int32";
    case ValueKind::UInt32: return "System.UInt32";
    case ValueKind::Int64: return "System.Int64";
    case ValueKind::UInt64: return "System.UInt64";
    case ValueKind::Single: return "System.Single";
    case ValueKind::Double: return "System.Double";
    case ValueKind::Char: return "System.Char";
    case ValueKind::String: return "System.String";
    case ValueKind::Bytes: return "System.Byte[]";
    default: return {};
  }
}

// The number is not compared with the enum's members, so a value without a named member is
// accepted.
Value Value::Enum(const TypeInfo& type, std::int64_t value) {
  if (type.kind != TypeKind::Enum) throw ValueError(type.name + " is not an enum");
  return Value(ValueKind::Enum, &type, value);
}

Value Value::Array(const TypeInfo& type, Items items) {
  // An array of bytes has the Bytes kind, so its items are packed into one buffer. The result is
  // read with AsBytes; AsItems refuses it.
  if (type.valueKind == ValueKind::Bytes) {
    Bytes bytes;
    bytes.reserve(items.size());
    for (const Value& item : items) {
      if (item.kind() != ValueKind::Byte) WrongKind(item.kind(), "System.Byte");
      bytes.push_back(static_cast<std::uint8_t>(item.AsUnsigned()));
    }
    return Value(std::move(bytes));
  }
  // Only the container type is checked here. The caller must supply items that match its element
  // type.
  if (type.valueKind != ValueKind::Array) throw ValueError(type.name + " is not an array type");
  auto c = std::make_shared<Composite>();
  c->items = std::move(items);
  return Value(ValueKind::Array, &type, std::shared_ptr<const Composite>(std::move(c)));
}

Value Value::List(const TypeInfo& type, Items items) {
  if (type.valueKind != ValueKind::List) throw ValueError(type.name + " is not a list type");
  auto c = std::make_shared<Composite>();
  c->items = std::move(items);
  return Value(ValueKind::List, &type, std::shared_ptr<const Composite>(std::move(c)));
}

// Pairs are kept in the order given, and repeated keys are not merged.
Value Value::Dictionary(const TypeInfo& type, Pairs pairs) {
  if (type.valueKind != ValueKind::Dictionary) throw ValueError(type.name + " is not a dictionary type");
  auto c = std::make_shared<Composite>();
  c->pairs = std::move(pairs);
  return Value(ValueKind::Dictionary, &type, std::shared_ptr<const Composite>(std::move(c)));
}

// An empty std::any is refused, so AsRecord on a record built here has an object to return.
// Whether the object's C++ type matches the entry is left to the caller.
Value Value::Record(const TypeInfo& type, std::any object) {
  if (!type.IsRecord()) throw ValueError(type.name + " is not a record type");
  if (!object.has_value()) throw ValueError("record of type " + type.name + " without an object");
  auto c = std::make_shared<Composite>();
  c->object = std::move(object);
  return Value(ValueKind::Record, &type, std::shared_ptr<const Composite>(std::move(c)));
}

Value Value::Integer(ValueKind kind, std::int64_t v) {
  auto check = [&](std::int64_t lo, std::int64_t hi) {
    if (v < lo || v > hi)
      throw ValueError(std::to_string(v) + " is out of range for " + std::string(KindTypeName(kind)));
  };
  switch (kind) {
    case ValueKind::Boolean: return Value(v != 0);
    case ValueKind::SByte: check(INT8_MIN, INT8_MAX); return Value(static_cast<std::int8_t>(v));
    case ValueKind::Int16: check(INT16_MIN, INT16_MAX); return Value(static_cast<std::int16_t>(v));
    case ValueKind::Int32: check(INT32_MIN, INT32_MAX); return Value(static_cast<std::int32_t>(v));
    case ValueKind::Int64: return Value(v);
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64:
    case ValueKind::Char:
      // The sign must be tested before the cast: -1 would become 18446744073709551615, which
      // UInt64 would accept. Upper limits are left to Unsigned, so 300 for a Byte passes here and
      // is refused there.
      if (v < 0) throw ValueError(std::to_string(v) + " is out of range for " + std::string(KindTypeName(kind)));
      return Unsigned(kind, static_cast<std::uint64_t>(v));
    case ValueKind::Single:
    case ValueKind::Double: return Floating(kind, static_cast<double>(v));
    default: throw ValueError("not a primitive kind");
  }
}

Value Value::Unsigned(ValueKind kind, std::uint64_t v) {
  auto check = [&](std::uint64_t hi) {
    if (v > hi) throw ValueError(std::to_string(v) + " is out of range for " + std::string(KindTypeName(kind)));
  };
  switch (kind) {
    case ValueKind::Byte: check(UINT8_MAX); return Value(static_cast<std::uint8_t>(v));
    case ValueKind::UInt16: check(UINT16_MAX); return Value(static_cast<std::uint16_t>(v));
    case ValueKind::UInt32: check(UINT32_MAX); return Value(static_cast<std::uint32_t>(v));
    case ValueKind::UInt64: return Value(v);
    case ValueKind::Char: check(0xFFFF); return Value(static_cast<char16_t>(v));
    case ValueKind::Boolean: return Value(v != 0);
    case ValueKind::Single:
    case ValueKind::Double: return Floating(kind, static_cast<double>(v));
    // Signed kinds arrive here. The cap keeps the cast from turning a large number negative, and
    // Integer then applies the narrower range: 200 for an SByte passes this check but fails
    // against 127. Kinds that are not primitive numbers also end in Integer, which throws. The two
    // functions cannot call each other endlessly, as each handles directly the kinds the other
    // forwards.
    default: check(static_cast<std::uint64_t>(INT64_MAX)); return Integer(kind, static_cast<std::int64_t>(v));
  }
}

Value Value::Floating(ValueKind kind, double v) {
  if (kind == ValueKind::Single) return Value(static_cast<float>(v));
  if (kind == ValueKind::Double) return Value(v);
  throw ValueError("not a floating-point kind");
}

// Returns nullptr only for an absent value.
const TypeInfo* Value::type() const {
  if (type_) return type_;
  if (kind_ == ValueKind::Absent) return nullptr;
  return &TypeRegistry::Primitive(kind_);
}

const std::string& Value::TypeName() const {
  // Static, so that the reference returned for an absent value stays valid after the call.
  static const std::string empty;
  const TypeInfo* t = type();
  return t ? t->name : empty;
}

bool Value::AsBool() const {
  if (kind_ != ValueKind::Boolean) WrongKind(kind_, "System.Boolean");
  return std::get<bool>(data_);
}

std::int64_t Value::AsInteger() const {
  if (kind_ == ValueKind::Boolean) return std::get<bool>(data_) ? 1 : 0;
  if (IsSignedKind(kind_)) return std::get<std::int64_t>(data_);
  if (IsUnsignedKind(kind_)) {
    const std::uint64_t u = std::get<std::uint64_t>(data_);
    // Unsigned values are returned only if they fit: 2^63 in a UInt64 throws instead of turning
    // negative. AsUnsigned does the reverse for negative numbers.
    if (u > static_cast<std::uint64_t>(INT64_MAX)) throw ValueError("value exceeds System.Int64");
    return static_cast<std::int64_t>(u);
  }
  WrongKind(kind_, "an integer");
}

std::uint64_t Value::AsUnsigned() const {
  if (kind_ == ValueKind::Boolean) return std::get<bool>(data_) ? 1 : 0;
  if (IsUnsignedKind(kind_)) return std::get<std::uint64_t>(data_);
  if (IsSignedKind(kind_)) {
    const std::int64_t s = std::get<std::int64_t>(data_);
    if (s < 0) throw ValueError("negative value is not unsigned");
    return static_cast<std::uint64_t>(s);
  }
  WrongKind(kind_, "an integer");
}

float Value::AsSingle() const {
  if (kind_ != ValueKind::Single) WrongKind(kind_, "System.Single");
  return std::get<float>(data_);
}

double Value::AsDouble() const {
  // Widening a Single is exact, so it is allowed. AsSingle does not accept a Double, as narrowing
  // could lose digits.
  if (kind_ == ValueKind::Single) return std::get<float>(data_);
  if (kind_ != ValueKind::Double) WrongKind(kind_, "System.Double");
  return std::get<double>(data_);
}

const std::string& Value::AsString() const {
  if (kind_ != ValueKind::String) WrongKind(kind_, "System.String");
  return std::get<std::string>(data_);
}

const Bytes& Value::AsBytes() const {
  if (kind_ != ValueKind::Bytes) WrongKind(kind_, "System.Byte[]");
  return std::get<Bytes>(data_);
}

// The reference points into the shared data and is valid only while some Value still holds it.
const Value::Composite& Value::composite(ValueKind expected) const {
  if (kind_ != expected) WrongKind(kind_, KindText(expected));
  return *std::get<std::shared_ptr<const Composite>>(data_);
}

const Value::Composite& Value::composite(ValueKind expected1, ValueKind expected2) const {
  if (kind_ != expected1 && kind_ != expected2) WrongKind(kind_, "an array or list");
  return *std::get<std::shared_ptr<const Composite>>(data_);
}

const Value::Items& Value::AsItems() const { return composite(ValueKind::Array, ValueKind::List).items; }

const Value::Pairs& Value::AsPairs() const { return composite(ValueKind::Dictionary).pairs; }

const std::any& Value::AsRecord() const { return composite(ValueKind::Record).object; }

bool operator==(const Value& a, const Value& b) {
  // Types must match as well as contents: enums of two types with the same number differ, and so
  // do an array and a list with the same items.
  if (a.kind_ != b.kind_ || a.type() != b.type()) return false;
  switch (a.kind_) {
    case ValueKind::Absent: return true;
    case ValueKind::Array:
    case ValueKind::List: return a.AsItems() == b.AsItems();
    // Compares pair by pair in stored order, so dictionaries with the same entries in a different
    // order are unequal.
    case ValueKind::Dictionary: return a.AsPairs() == b.AsPairs();
    case ValueKind::Record: {
      const std::any& x = a.AsRecord();
      const std::any& y = b.AsRecord();
      // Records sharing one object are equal without calling a getter. This also decides cases the
      // loop would not: a NaN member equals itself here, while two separate records holding NaN
      // are unequal.
      if (&x == &y) return true;
      // Members are compared as Values obtained from the getters, so nested records recurse
      // through this operator. A type without fields makes any two of its records equal.
      for (const FieldInfo& f : a.type()->fields)
        if (!(f.get(x) == f.get(y))) return false;
      return true;
    }
    default: return a.data_ == b.data_;
  }
}

}  // namespace net

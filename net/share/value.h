#pragma once
// Value: one dynamic value of the remote-call type system that knows its type: absent, a
// primitive, a string, a byte array, an enum, an array, a list, a dictionary or a record.
// Values are immutable once built and cheap to copy; share them freely between threads.
//
// Typed access goes through ToValue / FromValue in "net/share/type_registry.h".

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "net/share/type_info.h"

namespace net {

using Bytes = std::vector<std::uint8_t>;

// A generic list ("System.Collections.Generic.List`1[T]"); std::vector<T> is an array "T[]".
template <class T>
struct List : std::vector<T> {
  using std::vector<T>::vector;
};

// A value that does not fit what was asked of it (wrong kind, wrong type, out of range).
class ValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Value {
 public:
  using Items = std::vector<Value>;
  using Pairs = std::vector<std::pair<Value, Value>>;

  // Absent.
  Value() = default;
  Value(std::nullptr_t) {}

  Value(bool v) : kind_(ValueKind::Boolean), data_(v) {}
  Value(std::uint8_t v) : kind_(ValueKind::Byte), data_(std::uint64_t{v}) {}
  Value(std::int8_t v) : kind_(ValueKind::SByte), data_(std::int64_t{v}) {}
  Value(std::int16_t v) : kind_(ValueKind::Int16), data_(std::int64_t{v}) {}
  Value(std::uint16_t v) : kind_(ValueKind::UInt16), data_(std::uint64_t{v}) {}
  Value(std::int32_t v) : kind_(ValueKind::Int32), data_(std::int64_t{v}) {}
  Value(std::uint32_t v) : kind_(ValueKind::UInt32), data_(std::uint64_t{v}) {}
  Value(std::int64_t v) : kind_(ValueKind::Int64), data_(v) {}
  Value(std::uint64_t v) : kind_(ValueKind::UInt64), data_(v) {}
  Value(float v) : kind_(ValueKind::Single), data_(v) {}
  Value(double v) : kind_(ValueKind::Double), data_(v) {}
  Value(char16_t v) : kind_(ValueKind::Char), data_(std::uint64_t{v}) {}
  Value(std::string v) : kind_(ValueKind::String), data_(std::move(v)) {}
  Value(std::string_view v) : Value(std::string(v)) {}
  Value(const char* v) : Value(std::string(v ? v : "")) {}
  Value(Bytes v) : kind_(ValueKind::Bytes), data_(std::move(v)) {}

  // Composite values. `type` must be of the matching kind (an enum, array, list, dictionary or
  // record entry of the registry); these throw ValueError otherwise.
  static Value Enum(const TypeInfo& type, std::int64_t value);
  static Value Array(const TypeInfo& type, Items items);
  static Value List(const TypeInfo& type, Items items);
  static Value Dictionary(const TypeInfo& type, Pairs pairs);
  // `object` holds the record's C++ object (the type's `create` gives an empty one).
  static Value Record(const TypeInfo& type, std::any object);
  // A primitive of `kind` from an integer (Boolean, Char and the integer kinds; range-checked)
  // or from a floating-point number (Single, Double). Throws ValueError when it does not fit.
  static Value Integer(ValueKind kind, std::int64_t value);
  static Value Unsigned(ValueKind kind, std::uint64_t value);
  static Value Floating(ValueKind kind, double value);

  [[nodiscard]] ValueKind kind() const { return kind_; }
  [[nodiscard]] bool IsAbsent() const { return kind_ == ValueKind::Absent; }
  // The value's type; nullptr when absent.
  [[nodiscard]] const TypeInfo* type() const;
  // The full type name; "" when absent.
  [[nodiscard]] const std::string& TypeName() const;

  // Raw access; each throws ValueError when the value is of another kind.
  [[nodiscard]] bool AsBool() const;
  // Any integer kind, Boolean, Char or Enum as a signed 64-bit number (UInt64 above the signed
  // range throws).
  [[nodiscard]] std::int64_t AsInteger() const;
  // Any integer kind, Boolean or Char as an unsigned 64-bit number (negative values throw).
  [[nodiscard]] std::uint64_t AsUnsigned() const;
  [[nodiscard]] float AsSingle() const;   // Single only
  [[nodiscard]] double AsDouble() const;  // Single or Double
  [[nodiscard]] const std::string& AsString() const;
  [[nodiscard]] const Bytes& AsBytes() const;
  [[nodiscard]] const Items& AsItems() const;  // Array or List
  [[nodiscard]] const Pairs& AsPairs() const;  // Dictionary
  [[nodiscard]] const std::any& AsRecord() const;

  // Deep comparison: same kind, same type, same contents (records member by member; floats
  // compare with ==, so NaN differs from itself).
  friend bool operator==(const Value& a, const Value& b);

 private:
  struct Composite {
    Items items;
    Pairs pairs;
    std::any object;
  };
  using Data = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string, Bytes,
                            std::shared_ptr<const Composite>>;

  Value(ValueKind kind, const TypeInfo* type, Data data) : kind_(kind), type_(type), data_(std::move(data)) {}
  [[nodiscard]] const Composite& composite(ValueKind expected) const;
  [[nodiscard]] const Composite& composite(ValueKind expected1, ValueKind expected2) const;

  ValueKind kind_ = ValueKind::Absent;
  const TypeInfo* type_ = nullptr;  // composites and enums only; primitives find theirs by kind
  Data data_;
};

// The registry name of a primitive, string or byte-array kind ("System.Int32", ...); "" for others.
[[nodiscard]] std::string_view KindTypeName(ValueKind kind);

}  // namespace net

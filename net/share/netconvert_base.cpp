/*
 * Converts text to typed values and back. StringToValue branches on the type's kind to the parsers
 * for primitives, enums and engine types, and the engine parser hands each component back to the
 * primitive one. ValueText goes the other way for primitives, strings and enums. Failure has two
 * forms: text that does not fit a supported type throws ValueError, while an unsupported type or a
 * wrong number of engine components gives an absent value.
 */
#include "net/share/netconvert_base.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "net/share/netconvert_binary.h"
#include "net/share/netconvert_binary_io.h"

namespace net {
namespace {

// Strips ASCII white space only, whatever the locale. The result is a view into the same text, and
// is empty when there is nothing but white space.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Never returns, so callers need no return statement after it and a switch case ending in it
// cannot fall through.
[[noreturn]] void NotParsed(std::string_view text, std::string_view typeName) {
  throw ValueError("text '" + std::string(text) + "' is not a " + std::string(typeName));
}

// Folds only A to Z; other bytes, including those of multi-byte UTF-8 characters, must match
// exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    const char y = (b[i] >= 'A' && b[i] <= 'Z') ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

template <class I>
bool ParseInteger(std::string_view text, I& out) {
  text = Trim(text);
  // std::from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // The type of `out` sets the range: "300" fails for an 8-bit integer and "-1" for an unsigned
  // one. The end check rejects trailing text, so "12a" fails although 12 was read.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Handles the special words first, with an optional sign, then leaves numbers to std::from_chars,
// which expects a decimal point in any locale. A number too large for F fails, for example "1e39"
// as a float.
template <class F>
bool ParseFloat(std::string_view text, F& out) {
  text = Trim(text);
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (EqualsIgnoreCase(body, "Infinity") || EqualsIgnoreCase(body, "inf")) {
    out = negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    return true;
  }
  if (EqualsIgnoreCase(body, "NaN")) {
    // The sign of a NaN is dropped.
    out = std::numeric_limits<F>::quiet_NaN();
    return true;
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

template <class F>
std::string FloatText(F v) {
  // std::to_chars would write "nan" and "inf"; these spellings are used instead, and ParseFloat
  // reads them back.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  // Without a precision this yields the shortest text that reads back to the same value, so 0.1f
  // gives "0.1" and not the digits of its double. The buffer is ample for that.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

template <class I>
Value IntegerValue(std::string_view text, std::string_view typeName) {
  I v{};
  if (!ParseInteger(text, v)) NotParsed(text, typeName);
  return Value(v);
}

Value PrimitiveFromText(ValueKind kind, std::string_view text, std::string_view typeName) {
  switch (kind) {
    case ValueKind::Boolean: {
      const std::string_view t = Trim(text);
      // Only the two words count, in any letter case; "1" and "0" are refused.
      if (EqualsIgnoreCase(t, "True")) return Value(true);
      if (EqualsIgnoreCase(t, "False")) return Value(false);
      NotParsed(text, typeName);
    }
    case ValueKind::Byte: return IntegerValue<std::uint8_t>(text, typeName);
    case ValueKind::SByte: return IntegerValue<std::int8_t>(text, typeName);
    case ValueKind::Int16: return IntegerValue<std::int16_t>(text, typeName);
    case ValueKind::UInt16: return IntegerValue<std::uint16_t>(text, typeName);
    case ValueKind::Int32: return IntegerValue<std::int32_t>(text, typeName);
    case ValueKind::UInt32: return IntegerValue<std::uint32_t>(text, typeName);
    case ValueKind::Int64: return IntegerValue<std::int64_t>(text, typeName);
    case ValueKind::UInt64: return IntegerValue<std::uint64_t>(text, typeName);
    case ValueKind::Single: {
      float v = 0;
      if (!ParseFloat(text, v)) NotParsed(text, typeName);
      return Value(v);
    }
    case ValueKind::Double: {
      double v = 0;
      if (!ParseFloat(text, v)) NotParsed(text, typeName);
      return Value(v);
    }
    case ValueKind::Char: {
      // The text is not trimmed here, because a single space is a valid character.
      std::vector<std::uint8_t> units;
      try {
        units = Utf16LeOrThrow(text);
      } catch (const BinaryFormatError&) {
        // Changes the encoding error into the ValueError that the other kinds throw.
        NotParsed(text, typeName);
      }
      // Exactly one UTF-16 unit is two bytes. Empty text has none, and a character that needs a
      // surrogate pair has four, so both are refused.
      if (units.size() != 2) NotParsed(text, typeName);
      // The low byte comes first: the euro sign arrives as AC 20 and becomes 0x20AC.
      return Value(static_cast<char16_t>(units[0] | (units[1] << 8)));
    }
    default: return Value();
  }
}

// Tries member names first, matching case, and then a number. The number need not belong to a
// member, so values unknown to this type are kept.
Value EnumFromText(const TypeInfo& type, std::string_view text) {
  const std::string_view t = Trim(text);
  for (const auto& [name, value] : type.members)
    if (name == t) return Value::Enum(type, value);
  std::int64_t number = 0;
  if (ParseInteger(t, number)) return Value::Enum(type, number);
  throw ValueError("'" + std::string(text) + "' is not a member of " + type.name);
}

// Searches from the start again after each removal, so a match formed by joining the remains goes
// too: removing "x:" from "xx::" leaves nothing. `what` must not be empty, or the loop would never
// end.
void RemoveAll(std::string& s, std::string_view what) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what)) s.erase(at, what.size());
}

void SetField(const TypeInfo& type, std::any& record, std::string_view name, const Value& v) {
  const FieldInfo* field = type.FieldByName(name);
  if (!field) throw ValueError(type.name + " has no member '" + std::string(name) + "'");
  field->set(record, v);
}

// "(a, b, ...)" split into exactly `parts` texts; nothing when the count differs.
std::optional<std::vector<std::string>> EngineParts(std::string_view text, std::size_t parts) {
  // The parentheses are optional. "(1, 2)" gives "1" and " 2"; the blank stays because the number
  // parsers trim. An empty piece still counts, so "1,2," has three parts.
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '(') t.remove_prefix(1);
  if (!t.empty() && t.back() == ')') t.remove_suffix(1);
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = t.find(',', start);
    out.emplace_back(t.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (out.size() != parts) return std::nullopt;
  return out;
}

Value EngineFromText(const TypeInfo& type, std::string_view text) {
  using namespace engine_types;
  const std::string_view name = type.name;
  std::size_t parts = 0;
  const char* const* fields = nullptr;
  static const char* const kXy[] = {"x", "y"};
  static const char* const kXyz[] = {"x", "y", "z"};
  static const char* const kXyzw[] = {"x", "y", "z", "w"};
  static const char* const kRgba[] = {"r", "g", "b", "a"};
  // A rectangle type may expose either set of members. The presence of "x" decides, and both lists
  // follow the order of the text: position first, then size.
  static const char* const kRectProps[] = {"x", "y", "width", "height"};
  static const char* const kRectFields[] = {"m_XMin", "m_YMin", "m_Width", "m_Height"};
  const bool isRect = name == kRect;
  const bool isColor = name == kColor || name == kColor32;
  if (name == kVector2) parts = 2, fields = kXy;
  else if (name == kVector3) parts = 3, fields = kXyz;
  else if (name == kVector4 || name == kQuaternion) parts = 4, fields = kXyzw;
  else if (isRect) parts = 4, fields = type.FieldByName("x") ? kRectProps : kRectFields;
  else if (isColor) parts = 4, fields = kRgba;
  else return Value();

  auto split = EngineParts(text, parts);
  // A wrong component count gives an absent value, whereas a component that is not a number throws
  // further down.
  if (!split) return Value();
  std::vector<std::string>& p = *split;
  // Rectangle text may label its numbers, as in "(x:1, y:2, width:3, height:4)"; the labels must
  // go before the numbers are parsed.
  if (isRect) {
    for (std::string& s : p) {
      RemoveAll(s, "x:");
      RemoveAll(s, "y:");
      RemoveAll(s, "width:");
      RemoveAll(s, "height:");
    }
  }
  // EngineParts removes an opening parenthesis only at the very start, so "RGBA(1, 0, 0, 1)"
  // leaves "RGBA(1" as its first part.
  if (isColor) RemoveAll(p[0], "RGBA(");
  if (!type.create) throw ValueError(type.name + " cannot be created");
  std::any record = type.create();
  for (std::size_t i = 0; i < parts; ++i) {
    const FieldInfo* field = type.FieldByName(fields[i]);
    if (!field) throw ValueError(type.name + " has no member '" + std::string(fields[i]) + "'");
    // The member's own type chooses the parser, so the same code fills integer and floating-point
    // components; "0.5" throws for an integer member.
    const ValueKind kind = field->type->valueKind;
    SetField(type, record, fields[i], PrimitiveFromText(kind, p[i], field->type->name));
  }
  return Value::Record(type, std::move(record));
}

}  // namespace

Value NetConvertBase::StringToValue(const TypeInfo& type, std::string_view text) {
  switch (type.kind) {
    case TypeKind::Primitive: return PrimitiveFromText(type.valueKind, text, type.name);
    // Taken as it is, with white space kept.
    case TypeKind::String: return Value(std::string(text));
    case TypeKind::Enum: return EnumFromText(type, text);
    case TypeKind::Engine: return EngineFromText(type, text);
    default: return Value();
  }
}

Value NetConvertBase::StringToValue(std::string_view typeName, std::string_view text) {
  const TypeInfo* type = TypeRegistry::Find(typeName);
  // By name, an unknown type or an enum gives an absent value instead of an exception. Enum text
  // is read only through the overload that takes a TypeInfo. Bad text for other types still
  // throws.
  if (!type || type->kind == TypeKind::Enum) return Value();
  return StringToValue(*type, text);
}

std::string NetConvertBase::ValueText(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Boolean: return value.AsBool() ? "True" : "False";
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    // Unsigned kinds have their own branch so that 64-bit values above the signed maximum are not
    // printed as negative numbers.
    case ValueKind::UInt64: return std::to_string(value.AsUnsigned());
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: return std::to_string(value.AsInteger());
    case ValueKind::Single: return FloatText(value.AsSingle());
    case ValueKind::Double: return FloatText(value.AsDouble());
    case ValueKind::Char: {
      const auto unit = static_cast<std::uint16_t>(value.AsUnsigned());
      // Splits the unit low byte first, the order in which PrimitiveFromText joins it.
      const std::uint8_t raw[2] = {static_cast<std::uint8_t>(unit & 0xFF), static_cast<std::uint8_t>(unit >> 8)};
      return Utf8OrThrow(raw);
    }
    case ValueKind::String: return value.AsString();
    case ValueKind::Enum: {
      const std::int64_t v = value.AsInteger();
      // The first member with this value gives the name when several share it. A value without a
      // member is written as its number, which EnumFromText accepts.
      for (const auto& [name, member] : value.type()->members)
        if (member == v) return name;
      return std::to_string(v);
    }
    default: throw ValueError("value of type '" + value.TypeName() + "' has no value text");
  }
}

const TypeInfo& NetConvertBase::GeneralType() {
  // Runs once, even when several threads call at the same time. The explicit return type matters:
  // without it the lambda would return a copy, and the reference would no longer name the
  // registry's own entry.
  static const TypeInfo& type = []() -> const TypeInfo& {
    if (const TypeInfo* known = TypeRegistry::Find("System.Object")) return *known;
    // Registered without members, and only when the registry has no entry of this name yet.
    TypeInfo info;
    info.name = "System.Object";
    info.kind = TypeKind::Record;
    info.valueKind = ValueKind::Record;
    return TypeRegistry::AddSerializeType(std::move(info));
  }();
  return type;
}

}  // namespace net

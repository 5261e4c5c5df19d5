/*
 * Converts a Value to JSON and back, guided by the registry's TypeInfo. Writing follows the
 * value's own kind in ToJson, while reading follows the wanted type in FromJson, which recurses
 * through elements, pairs and members and carries a path for error texts and a depth count.
 * Dictionary keys go through KeyText and KeyFromText instead, because a JSON object key must be a
 * string. Input of the wrong shape mostly ends in Mismatch, which gives those errors one wording.
 * No state is kept between calls.
 */
#include "net/share/value_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "net/share/base64.h"
#include "net/share/type_registry.h"

namespace net {
namespace {

// Local to this source, so callers can catch it only through a base such as std::runtime_error,
// the type the header promises.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool Excluded(const std::vector<std::string>& excluded, std::string_view name) {
  return std::find(excluded.begin(), excluded.end(), name) != excluded.end();
}

// A float as the shortest text that reads back to it, carried as a double.
Json FloatJson(float f) {
  // JSON has no number for NaN or the infinities, so they become strings; Floating accepts the
  // same three spellings.
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  (void)ec;
  // A plain cast would show the float's rounding: 0.1f widens to 0.10000000149011612, while
  // reading back the text "0.1" gives the double that prints as 0.1.
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

Json DoubleJson(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  return d;
}

// Encodes one UTF-16 unit in one to three bytes. U+00E9 takes the two-byte branch: 0xC0 | 3 gives
// 0xC3, then 0x80 | 0x29 gives 0xA9.
std::string CharUtf8(char16_t c) {
  std::string out;
  const auto u = static_cast<std::uint32_t>(c);
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u >= 0xD800 && u <= 0xDFFF) {
    out = "\xEF\xBF\xBD";  // a lone surrogate has no UTF-8 form
  } else {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
  return out;
}

// One UTF-16 code unit from a one-character string; throws otherwise.
char16_t CharFromUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  std::uint32_t u = 0;
  std::size_t n = 0;
  // Lead byte and length must agree: C3 A9 gives (3 << 6) | 0x29 = 0xE9. n stays 0 for an empty
  // string, for several characters and for a four-byte sequence, whose code point would need two
  // UTF-16 units.
  if (s.size() == 1 && p[0] < 0x80) u = p[0], n = 1;
  else if (s.size() == 2 && (p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80)
    u = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu), n = 2;
  else if (s.size() == 3 && (p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80)
    u = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu), n = 3;
  if (n == 0) throw JsonError("Could not convert string to char: \"" + s + "\".");
  return static_cast<char16_t>(u);
}

// Enum keys are written by name, unlike enum values, which ToJson writes as numbers. A value
// without a member falls back to its number, and the first listed of several equal members wins.
// Absent values, byte arrays and composites throw.
std::string KeyText(const Value& key) {
  switch (key.kind()) {
    case ValueKind::String: return key.AsString();
    case ValueKind::Boolean: return key.AsBool() ? "True" : "False";
    case ValueKind::Char: return CharUtf8(static_cast<char16_t>(key.AsUnsigned()));
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64: return std::to_string(key.AsUnsigned());
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64: return std::to_string(key.AsInteger());
    case ValueKind::Single:
    case ValueKind::Double: {
      // Non-finite numbers arrive here as JSON strings; dump() would add quotes to them, so their
      // text is taken directly.
      const Json j = key.kind() == ValueKind::Single ? FloatJson(key.AsSingle()) : DoubleJson(key.AsDouble());
      return j.is_string() ? j.get<std::string>() : j.dump();
    }
    case ValueKind::Enum:
      for (const auto& [name, v] : key.type()->members)
        if (v == key.AsInteger()) return name;
      return std::to_string(key.AsInteger());
    default: throw JsonError("A dictionary key of type '" + key.TypeName() + "' cannot be written.");
  }
}

Json ToJson(const Value& value, const std::vector<std::string>& excluded) {
  switch (value.kind()) {
    case ValueKind::Absent: return nullptr;
    case ValueKind::Boolean: return value.AsBool();
    case ValueKind::Byte:
    case ValueKind::UInt16:
    case ValueKind::UInt32:
    case ValueKind::UInt64: return value.AsUnsigned();
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Enum: return value.AsInteger();
    case ValueKind::Single: return FloatJson(value.AsSingle());
    case ValueKind::Double: return DoubleJson(value.AsDouble());
    case ValueKind::Char: return CharUtf8(static_cast<char16_t>(value.AsUnsigned()));
    case ValueKind::String: return value.AsString();
    case ValueKind::Bytes: return Base64Encode(value.AsBytes());
    case ValueKind::Array:
    case ValueKind::List: {
      Json out = Json::array();
      for (const Value& item : value.AsItems()) out.push_back(ToJson(item, excluded));
      return out;
    }
    case ValueKind::Dictionary: {
      Json out = Json::object();
      // Keys with the same text share one member, and the later value replaces the earlier.
      for (const auto& [k, v] : value.AsPairs()) out[KeyText(k)] = ToJson(v, excluded);
      return out;
    }
    case ValueKind::Record: {
      const TypeInfo& type = *value.type();
      Json out = Json::object();
      for (const FieldInfo& f : type.fields) {
        if (Excluded(excluded, f.name)) continue;
        Value member;
        // Only the getter is inside the try, so an error from converting the member's contents is
        // not wrapped again at each enclosing record.
        try {
          member = f.get(value.AsRecord());
        } catch (const std::exception& e) {
          throw JsonError("Error getting value from '" + f.name + "' on '" + type.name + "'. " + e.what());
        }
        if (member.IsAbsent()) continue;
        out[f.name] = ToJson(member, excluded);
      }
      return out;
    }
  }
  return nullptr;
}

// Being [[noreturn]], it can end a reader that has no value to return. Invalid UTF-8 is replaced
// while printing, because the default handler would throw an error of its own.
[[noreturn]] void Mismatch(const TypeInfo& type, const Json& json, const std::string& path) {
  // Containers are named, not printed: printing recurses through the whole document.
  std::string shown =
      json.is_structured() ? std::string(json.type_name()) : json.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (shown.size() > 64) shown = shown.substr(0, 64) + "...";
  throw JsonError("Error converting value " + shown + " to type '" + type.name + "'. Path '" + path + "'.");
}

std::string Join(const std::string& path, std::string_view member) {
  return path.empty() ? std::string(member) : path + "." + std::string(member);
}

// A ValueError from the range check, such as 300 for a Byte, is swallowed so that Mismatch can
// report it with the path.
Value Integral(const TypeInfo& type, const Json& json, const std::string& path) {
  try {
    // Tested first because is_number_integer() is also true for unsigned numbers, and
    // 18446744073709551615 does not fit the signed branch.
    if (json.is_number_unsigned()) return Value::Unsigned(type.valueKind, json.get<std::uint64_t>());
    if (json.is_number_integer()) return Value::Integer(type.valueKind, json.get<std::int64_t>());
    if (json.is_number_float()) {
      const double d = json.get<double>();
      // 3.0 is accepted as 3, while 3.5 goes on to Mismatch. The bounds lie just inside the signed
      // 64-bit limit of about 9.223e18, which keeps the cast defined.
      if (d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18)
        return Value::Integer(type.valueKind, static_cast<std::int64_t>(d));
    }
  } catch (const ValueError&) {
  }
  Mismatch(type, json, path);
}

double Floating(const TypeInfo& type, const Json& json, const std::string& path) {
  if (json.is_number()) return json.get<double>();
  if (json.is_string()) {
    const auto& s = json.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
  }
  Mismatch(type, json, path);
}

// Numeric key types share the default case. An enum text that matches no member name falls into it
// too, so "7" can still become the enum value 7.
Value KeyFromText(const TypeInfo& type, const std::string& text, const std::string& path) {
  switch (type.valueKind) {
    case ValueKind::String: return Value(text);
    case ValueKind::Boolean:
      if (text == "True" || text == "true") return Value(true);
      if (text == "False" || text == "false") return Value(false);
      break;
    case ValueKind::Char: return Value(CharFromUtf8(text));
    case ValueKind::Enum:
      for (const auto& [name, v] : type.members)
        if (name == text) return Value::Enum(type, v);
      [[fallthrough]];
    default: {
      // With exceptions off, bad text yields a discarded value and reaches the throw below. Only
      // numbers go on to ValueFromJson, which checks them against the key type.
      const Json parsed = Json::parse(text, nullptr, false);
      if (!parsed.is_discarded() && parsed.is_number()) return ValueFromJson(type, parsed);
    }
  }
  throw JsonError("Could not convert string '" + text + "' to dictionary key type '" + type.name + "'. Path '" + path +
                  "'.");
}

// An exact name wins; otherwise the first field that differs only in letter case is taken, so
// "userid" can fill "UserId". On nullptr, FromJson skips the member.
const FieldInfo* FindMember(const TypeInfo& type, const std::string& name) {
  if (const FieldInfo* f = type.FieldByName(name)) return f;
  for (const FieldInfo& f : type.fields) {
    if (f.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i)
      same = std::tolower(static_cast<unsigned char>(f.name[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return &f;
  }
  return nullptr;
}

// Each case of the switch returns when the JSON fits; a break out of the switch means it does not
// and leads to the final Mismatch.
Value FromJson(const TypeInfo& type, const Json& json, const std::vector<std::string>& excluded,
               const std::string& path, int depth) {
  // The outermost value has depth 0, so depth 64 is still read and 65 throws, which bounds the
  // recursion.
  if (depth > 64) throw JsonError("JSON nested too deeply. Path '" + path + "'.");
  if (json.is_null()) {
    if (type.valueType) Mismatch(type, json, path);
    return Value();
  }
  switch (type.valueKind) {
    case ValueKind::Absent: break;
    case ValueKind::Boolean:
      if (json.is_boolean()) return Value(json.get<bool>());
      break;
    case ValueKind::Byte:
    case ValueKind::SByte:
    case ValueKind::Int16:
    case ValueKind::UInt16:
    case ValueKind::Int32:
    case ValueKind::UInt32:
    case ValueKind::Int64:
    case ValueKind::UInt64: return Integral(type, json, path);
    case ValueKind::Single: return Value(static_cast<float>(Floating(type, json, path)));
    case ValueKind::Double: return Value(Floating(type, json, path));
    case ValueKind::Char:
      if (json.is_string()) return Value(CharFromUtf8(json.get<std::string>()));
      // A number is taken as the code unit itself: 65 reads as 'A'.
      return Integral(type, json, path);
    case ValueKind::String:
      if (json.is_string()) return Value(json.get<std::string>());
      break;
    case ValueKind::Bytes:
      if (json.is_string()) {
        try {
          return Value(Base64Decode(json.get_ref<const std::string&>()));
        } catch (const std::exception&) {
          Mismatch(type, json, path);
        }
      }
      // Bytes may also come as an array of numbers; a single element that is not an unsigned
      // integer up to 255 rejects the whole array.
      if (json.is_array()) {
        Bytes bytes;
        for (const Json& b : json) {
          if (!b.is_number_unsigned() || b.get<std::uint64_t>() > 255) Mismatch(type, json, path);
          bytes.push_back(static_cast<std::uint8_t>(b.get<std::uint64_t>()));
        }
        return Value(std::move(bytes));
      }
      break;
    case ValueKind::Enum: {
      if (json.is_string()) {
        for (const auto& [name, v] : type.members)
          if (name == json.get_ref<const std::string&>()) return Value::Enum(type, v);
        break;
      }
      // Reading through the underlying type applies its range; no member needs to have the number.
      const Value raw = Integral(*type.underlying, json, path);
      // AsInteger would throw for a UInt64 above the signed range, so that kind is cast instead:
      // 18446744073709551615 is held as -1.
      return Value::Enum(
          type, raw.kind() == ValueKind::UInt64 ? static_cast<std::int64_t>(raw.AsUnsigned()) : raw.AsInteger());
    }
    case ValueKind::Array:
    case ValueKind::List: {
      if (!json.is_array()) break;
      const TypeInfo& element = type.valueKind == ValueKind::Array ? *type.element : *type.arguments.at(0);
      Value::Items items;
      items.reserve(json.size());
      // The index joins the path, so a bad third element of "items" is reported at "items[2]".
      for (std::size_t i = 0; i < json.size(); ++i)
        items.push_back(FromJson(element, json[i], excluded, path + "[" + std::to_string(i) + "]", depth + 1));
      return type.valueKind == ValueKind::Array ? Value::Array(type, std::move(items))
                                                : Value::List(type, std::move(items));
    }
    case ValueKind::Dictionary: {
      if (!json.is_object()) break;
      Value::Pairs pairs;
      for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string at = Join(path, it.key());
        pairs.emplace_back(KeyFromText(*type.arguments.at(0), it.key(), at),
                           FromJson(*type.arguments.at(1), it.value(), excluded, at, depth + 1));
      }
      return Value::Dictionary(type, std::move(pairs));
    }
    case ValueKind::Record: {
      if (!json.is_object()) break;
      std::any object;
      try {
        // This text is dropped by the catch below, so a missing factory and a throwing one give
        // the same message.
        if (!type.create) throw JsonError("no constructor");
        object = type.create();
      } catch (const std::exception&) {
        throw JsonError("Could not create an instance of type " + type.name +
                        ". Type is abstract or has no usable constructor. Path '" + path + "'.");
      }
      for (auto it = json.begin(); it != json.end(); ++it) {
        const FieldInfo* f = FindMember(type, it.key());
        // Unknown members are ignored. Exclusion is tested on the declared name, so a different
        // letter case in the JSON does not bypass it.
        if (!f || Excluded(excluded, f->name)) continue;
        const std::string at = Join(path, f->name);
        if (it.value().is_null()) {
          // A null member keeps its default unless the member can be absent.
          try {
            f->set(object, Value());
          } catch (const std::exception&) {
          }
          continue;
        }
        // Kept outside the try so that a conversion error passes up with its own text and path;
        // only a failing setter is wrapped.
        const Value member = FromJson(*f->type, it.value(), excluded, at, depth + 1);
        try {
          f->set(object, member);
        } catch (const std::exception& e) {
          throw JsonError("Error setting value to '" + f->name + "' on '" + type.name + "'. " + e.what());
        }
      }
      return Value::Record(type, std::move(object));
    }
  }
  Mismatch(type, json, path);
}

}  // namespace

Json ValueToJson(const Value& value, const std::vector<std::string>& excluded) { return ToJson(value, excluded); }

Value ValueFromJson(const TypeInfo& type, const Json& json, const std::vector<std::string>& excluded) {
  return FromJson(type, json, excluded, "", 0);
}

}  // namespace net

#include "net/share/netconvert.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "net/share/detail/store_call.h"
#include "net/share/ndebug.h"
#include "net/share/type_registry.h"
#include "net/share/utf16.h"
#include "net/share/value_json.h"

namespace net {
namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;
using WFL = google::protobuf::internal::WireFormatLite;

constexpr std::uint32_t kVarint = WFL::WIRETYPE_VARINT;
constexpr std::uint32_t kFixed64 = WFL::WIRETYPE_FIXED64;
constexpr std::uint32_t kLength = WFL::WIRETYPE_LENGTH_DELIMITED;
constexpr std::uint32_t kFixed32 = WFL::WIRETYPE_FIXED32;
// Deepest nesting of records inside records that the Protocol Buffers walker follows.
constexpr int kMaxDepth = 64;

// ---- writing ------------------------------------------------------------------------------

// Appends wire-format pieces to a byte string, using the library's varint and fixed writers.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Tag(int field, std::uint32_t wireType) { Varint((std::uint32_t(field) << 3) | wireType); }
  void Varint(std::uint64_t v) {
    std::uint8_t buf[10];
    const std::uint8_t* end = CodedOutputStream::WriteVarint64ToArray(v, buf);
    out_.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(end - buf));
  }
  void Fixed32(std::uint32_t v) {
    std::uint8_t buf[4];
    CodedOutputStream::WriteLittleEndian32ToArray(v, buf);
    out_.append(reinterpret_cast<const char*>(buf), 4);
  }
  void Fixed64(std::uint64_t v) {
    std::uint8_t buf[8];
    CodedOutputStream::WriteLittleEndian64ToArray(v, buf);
    out_.append(reinterpret_cast<const char*>(buf), 8);
  }
  void Bytes(int field, const void* data, std::size_t size) {
    Tag(field, kLength);
    Varint(size);
    out_.append(static_cast<const char*>(data), size);
  }

 private:
  std::string& out_;
};

std::uint64_t SignExtended(const Value& v) {
  return static_cast<std::uint64_t>(v.AsInteger());  // two's complement of the 64-bit value
}

bool IsZero(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Single: return v.AsSingle() == 0.0f;
    case ValueKind::Double: return v.AsDouble() == 0.0;
    case ValueKind::UInt64: return v.AsUnsigned() == 0;
    default: return v.AsInteger() == 0;
  }
}

bool IsUnsignedKind(ValueKind k) {
  return k == ValueKind::Byte || k == ValueKind::UInt16 || k == ValueKind::UInt32 || k == ValueKind::UInt64 ||
         k == ValueKind::Char || k == ValueKind::Boolean;
}

std::uint32_t ScalarWireType(ValueKind k) {
  if (k == ValueKind::Single) return kFixed32;
  if (k == ValueKind::Double) return kFixed64;
  return kVarint;
}

// One scalar (primitive or enum) with its tag.
void WriteScalar(Writer& w, int field, const Value& v) {
  switch (v.kind()) {
    case ValueKind::Single: {
      const float f = v.AsSingle();
      std::uint32_t bits;
      std::memcpy(&bits, &f, 4);
      w.Tag(field, kFixed32);
      w.Fixed32(bits);
      return;
    }
    case ValueKind::Double: {
      const double d = v.AsDouble();
      std::uint64_t bits;
      std::memcpy(&bits, &d, 8);
      w.Tag(field, kFixed64);
      w.Fixed64(bits);
      return;
    }
    default: w.Tag(field, kVarint); w.Varint(IsUnsignedKind(v.kind()) ? v.AsUnsigned() : SignExtended(v));
  }
}

void WriteRecordFields(std::string& out, const Value& record, int depth);

bool IsScalarType(const TypeInfo& t) { return t.kind == TypeKind::Primitive || t.kind == TypeKind::Enum; }

void RequireType(const Value& v, const TypeInfo& declared) {
  if (v.type() != &declared)
    throw SerializeError("a value of type '" + v.TypeName() + "' where '" + declared.name + "' is declared");
}

// One occurrence of `field` holding `v` as a member of type `type` (repeated items included).
void WriteItem(Writer& w, std::string& out, int field, const TypeInfo& type, const Value& v, int depth) {
  if (v.IsAbsent()) throw SerializeError("an absent item in a repeated member of type '" + type.name + "'");
  RequireType(v, type);
  if (IsScalarType(type)) {
    WriteScalar(w, field, v);
  } else if (type.kind == TypeKind::String) {
    w.Bytes(field, v.AsString().data(), v.AsString().size());
  } else if (type.valueKind == ValueKind::Bytes) {
    w.Bytes(field, v.AsBytes().data(), v.AsBytes().size());
  } else if (type.kind == TypeKind::Contract) {
    std::string sub;
    WriteRecordFields(sub, v, depth + 1);
    w.Bytes(field, sub.data(), sub.size());
  } else {
    (void)out;
    throw SerializeError("type '" + type.name + "' has no Protocol Buffers layout");
  }
}

// A dictionary pair as a sub-message {1: key, 2: value}.
void WritePair(Writer& w, int field, const TypeInfo& type, const std::pair<Value, Value>& p, int depth) {
  std::string sub;
  Writer sw(sub);
  WriteItem(sw, sub, 1, *type.arguments.at(0), p.first, depth);
  WriteItem(sw, sub, 2, *type.arguments.at(1), p.second, depth);
  w.Bytes(field, sub.data(), sub.size());
}

// A contract record's member; zero, false and absent members are not written, value records
// always are.
void WriteMember(Writer& w, std::string& out, const FieldInfo& f, const Value& v, int depth) {
  const TypeInfo& type = *f.type;
  if (v.IsAbsent()) {
    if (type.kind == TypeKind::Contract && type.valueType)
      throw SerializeError("value member '" + f.name + "' is absent");
    return;
  }
  if (IsScalarType(type)) {
    RequireType(v, type);
    if (!IsZero(v)) WriteScalar(w, f.number, v);
    return;
  }
  if (type.valueKind == ValueKind::Array || type.valueKind == ValueKind::List) {
    const TypeInfo& element = type.valueKind == ValueKind::Array ? *type.element : *type.arguments.at(0);
    RequireType(v, type);
    for (const Value& item : v.AsItems()) WriteItem(w, out, f.number, element, item, depth);
    return;
  }
  if (type.valueKind == ValueKind::Dictionary) {
    RequireType(v, type);
    for (const auto& p : v.AsPairs()) WritePair(w, f.number, type, p, depth);
    return;
  }
  WriteItem(w, out, f.number, type, v, depth);
}

// FuncData's argument array has no layout, so a FuncData value cannot be written (its entry
// knows only the name; writing it would drop the arguments).
bool IsFuncData(const TypeInfo& type) {
  static const TypeInfo* const funcData = TypeRegistry::FindCpp(typeid(FuncData));
  return &type == funcData;
}

void WriteRecordFields(std::string& out, const Value& record, int depth) {
  if (depth > kMaxDepth) throw SerializeError("records nested too deeply");
  const TypeInfo& type = *record.type();
  if (type.kind != TypeKind::Contract) throw SerializeError("type '" + type.name + "' has no Protocol Buffers layout");
  if (IsFuncData(type))
    throw SerializeError("type '" + type.name +
                         "' cannot be written: its argument array has no Protocol Buffers layout");
  Writer w(out);
  const std::any& object = record.AsRecord();
  if (type.numberOrder.size() == type.fields.size()) {
    for (const std::uint16_t i : type.numberOrder)
      WriteMember(w, out, type.fields[i], type.fields[i].get(object), depth);
    return;
  }
  // Entries made without RecordBuilder: members in number order.
  std::vector<const FieldInfo*> order;
  order.reserve(type.fields.size());
  for (const FieldInfo& f : type.fields) order.push_back(&f);
  std::sort(order.begin(), order.end(), [](const FieldInfo* a, const FieldInfo* b) { return a->number < b->number; });
  for (const FieldInfo* f : order) WriteMember(w, out, *f, f->get(object), depth);
}

// The root form of a value whose type uses Protocol Buffers.
void WriteRoot(std::string& out, const Value& v) {
  const TypeInfo& type = *v.type();
  Writer w(out);
  if (type.kind == TypeKind::Contract) {
    WriteRecordFields(out, v, 0);
  } else if (type.kind == TypeKind::Primitive) {
    WriteScalar(w, 1, v);
  } else if (type.kind == TypeKind::String) {
    w.Bytes(1, v.AsString().data(), v.AsString().size());
  } else if (type.valueKind == ValueKind::List) {
    for (const Value& item : v.AsItems()) WriteItem(w, out, 1, *type.arguments.at(0), item, 0);
  } else if (type.valueKind == ValueKind::Dictionary) {
    for (const auto& p : v.AsPairs()) WritePair(w, 1, type, p, 0);
  } else {
    throw SerializeError("type '" + type.name + "' has no Protocol Buffers layout");
  }
}

// ---- reading ------------------------------------------------------------------------------

[[noreturn]] void Malformed(const std::string& what) {
  throw SerializeError("malformed Protocol Buffers data: " + what);
}

// Reads the next tag; 0 at the end of the current message. Throws on a malformed tag.
std::uint32_t NextTag(CodedInputStream& in) {
  const std::uint32_t tag = in.ReadTag();
  if (tag == 0) {
    if (!in.ConsumedEntireMessage()) Malformed("bad tag");
    return 0;
  }
  if (WFL::GetTagFieldNumber(tag) == 0) Malformed("field number 0");
  return tag;
}

void Skip(CodedInputStream& in, std::uint32_t tag) {
  if (!WFL::SkipField(&in, tag)) Malformed("cannot skip field " + std::to_string(tag >> 3));
}

std::string ReadLengthDelimited(CodedInputStream& in) {
  std::uint32_t size = 0;
  if (!in.ReadVarint32(&size)) Malformed("bad length");
  if (static_cast<std::int64_t>(size) > in.BytesUntilLimit() && in.BytesUntilLimit() >= 0)
    Malformed("length runs past the end");
  std::string s;
  if (!in.ReadString(&s, static_cast<int>(size))) Malformed("length runs past the end");
  return s;
}

Value ReadScalar(CodedInputStream& in, std::uint32_t wireType, const TypeInfo& type) {
  const ValueKind k = type.valueKind;
  if (k == ValueKind::Single) {
    std::uint32_t bits;
    if (wireType != kFixed32 || !in.ReadLittleEndian32(&bits)) Malformed("bad fixed32");
    float f;
    std::memcpy(&f, &bits, 4);
    return Value(f);
  }
  if (k == ValueKind::Double) {
    std::uint64_t bits;
    if (wireType != kFixed64 || !in.ReadLittleEndian64(&bits)) Malformed("bad fixed64");
    double d;
    std::memcpy(&d, &bits, 8);
    return Value(d);
  }
  std::uint64_t raw;
  if (wireType != kVarint || !in.ReadVarint64(&raw)) Malformed("bad varint");
  // Narrow integers keep their low bits, as Protocol Buffers readers do.
  switch (k) {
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
    default: Malformed("not a scalar");
  }
}

Value ReadRecord(CodedInputStream& in, const TypeInfo& type, int depth);

// Reads a length-delimited sub-message as a record.
Value ReadSubRecord(CodedInputStream& in, const TypeInfo& type, int depth) {
  std::uint32_t size = 0;
  if (!in.ReadVarint32(&size)) Malformed("bad length");
  if (static_cast<std::int64_t>(size) > in.BytesUntilLimit()) Malformed("length runs past the end");
  const auto limit = in.PushLimit(static_cast<int>(size));
  Value v = ReadRecord(in, type, depth + 1);
  if (!in.ConsumedEntireMessage()) Malformed("sub-message ends early");
  in.PopLimit(limit);
  return v;
}

// One item of `type` (a repeated member's element, a pair's key or value) of wire type `wt`.
// Packed scalars append several items.
void ReadItem(CodedInputStream& in, std::uint32_t wt, const TypeInfo& type, Value::Items& items, int depth) {
  if (IsScalarType(type)) {
    if (wt == kLength && ScalarWireType(type.valueKind) != kLength) {  // packed
      std::uint32_t size = 0;
      if (!in.ReadVarint32(&size) || static_cast<std::int64_t>(size) > in.BytesUntilLimit())
        Malformed("bad packed length");
      const auto limit = in.PushLimit(static_cast<int>(size));
      while (in.BytesUntilLimit() > 0) items.push_back(ReadScalar(in, ScalarWireType(type.valueKind), type));
      in.PopLimit(limit);
      return;
    }
    items.push_back(ReadScalar(in, wt, type));
    return;
  }
  if (wt != kLength) Malformed("member of type '" + type.name + "' is not length-delimited");
  if (type.kind == TypeKind::String) {
    items.emplace_back(ReadLengthDelimited(in));
  } else if (type.valueKind == ValueKind::Bytes) {
    const std::string s = ReadLengthDelimited(in);
    items.emplace_back(Bytes(s.begin(), s.end()));
  } else if (type.kind == TypeKind::Contract) {
    items.push_back(ReadSubRecord(in, type, depth));
  } else {
    throw SerializeError("type '" + type.name + "' has no Protocol Buffers layout");
  }
}

// One non-repeated value of `type`: scalars must come with their own wire type (never packed).
Value ReadSingle(CodedInputStream& in, std::uint32_t wt, const TypeInfo& type, int depth) {
  if (IsScalarType(type)) return ReadScalar(in, wt, type);
  Value::Items one;
  ReadItem(in, wt, type, one, depth);
  if (one.size() != 1) Malformed("member of type '" + type.name + "' holds no value");
  return std::move(one.front());
}

// A dictionary pair sub-message; missing keys and values take their zero or absent form.
std::pair<Value, Value> ReadPair(CodedInputStream& in, const TypeInfo& type, int depth);

Value ZeroOf(const TypeInfo& type) {
  if (type.kind == TypeKind::Primitive) return Value::Integer(type.valueKind, 0);
  if (type.kind == TypeKind::Enum) return Value::Enum(type, 0);
  if (type.kind == TypeKind::Contract && type.valueType && type.create) return Value::Record(type, type.create());
  return Value();
}

std::pair<Value, Value> ReadPair(CodedInputStream& in, const TypeInfo& type, int depth) {
  if (depth > kMaxDepth) Malformed("nested too deeply");
  std::uint32_t size = 0;
  if (!in.ReadVarint32(&size) || static_cast<std::int64_t>(size) > in.BytesUntilLimit()) Malformed("bad pair length");
  const auto limit = in.PushLimit(static_cast<int>(size));
  Value key = ZeroOf(*type.arguments.at(0));
  Value value = ZeroOf(*type.arguments.at(1));
  while (const std::uint32_t tag = NextTag(in)) {
    const int n = WFL::GetTagFieldNumber(tag);
    const std::uint32_t wt = WFL::GetTagWireType(tag);
    if (n == 1) key = ReadSingle(in, wt, *type.arguments.at(0), depth + 1);
    else if (n == 2) value = ReadSingle(in, wt, *type.arguments.at(1), depth + 1);
    else Skip(in, tag);
  }
  if (!in.ConsumedEntireMessage()) Malformed("pair ends early");
  in.PopLimit(limit);
  if (key.IsAbsent()) Malformed("dictionary pair without a key");
  return {std::move(key), std::move(value)};
}

Value ReadRecord(CodedInputStream& in, const TypeInfo& type, int depth) {
  if (depth > kMaxDepth) Malformed("records nested too deeply");
  if (!type.create) throw SerializeError("type '" + type.name + "' cannot be created");
  std::any object = type.create();
  // Repeated members collect their items until the end of the message.
  std::vector<std::pair<const FieldInfo*, Value::Items>> repeated;
  std::vector<std::pair<const FieldInfo*, Value::Pairs>> pairs;
  while (const std::uint32_t tag = NextTag(in)) {
    const FieldInfo* f = type.FieldByNumber(WFL::GetTagFieldNumber(tag));
    if (!f || !f->type) {
      Skip(in, tag);
      continue;
    }
    const std::uint32_t wt = WFL::GetTagWireType(tag);
    const TypeInfo& ft = *f->type;
    if (ft.valueKind == ValueKind::Array || ft.valueKind == ValueKind::List) {
      auto it = std::find_if(repeated.begin(), repeated.end(), [f](const auto& r) { return r.first == f; });
      if (it == repeated.end()) it = repeated.insert(repeated.end(), {f, {}});
      ReadItem(in, wt, ft.valueKind == ValueKind::Array ? *ft.element : *ft.arguments.at(0), it->second, depth);
      continue;
    }
    if (ft.valueKind == ValueKind::Dictionary) {
      if (wt != kLength) Malformed("dictionary member is not length-delimited");
      auto it = std::find_if(pairs.begin(), pairs.end(), [f](const auto& r) { return r.first == f; });
      if (it == pairs.end()) it = pairs.insert(pairs.end(), {f, {}});
      it->second.push_back(ReadPair(in, ft, depth));
      continue;
    }
    const Value one = ReadSingle(in, wt, ft, depth);
    try {
      f->set(object, one);
    } catch (const ValueError& e) {
      throw SerializeError("member '" + f->name + "' of '" + type.name + "': " + e.what());
    }
  }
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

Value ReadRoot(const TypeInfo& type, const Bytes& buffer) {
  if (buffer.size() > static_cast<std::size_t>(INT_MAX)) Malformed("value too large");
  CodedInputStream in(buffer.data(), static_cast<int>(buffer.size()));
  if (type.kind == TypeKind::Contract) {
    Value v = ReadRecord(in, type, 0);
    return v;
  }
  Value::Items items;
  Value::Pairs pairs;
  while (const std::uint32_t tag = NextTag(in)) {
    if (WFL::GetTagFieldNumber(tag) != 1) {
      Skip(in, tag);
      continue;
    }
    const std::uint32_t wt = WFL::GetTagWireType(tag);
    if (type.valueKind == ValueKind::Dictionary) {
      if (wt != kLength) Malformed("dictionary entry is not length-delimited");
      pairs.push_back(ReadPair(in, type, 0));
    } else if (type.valueKind == ValueKind::List) {
      ReadItem(in, wt, *type.arguments.at(0), items, 0);
    } else {
      items.clear();  // the last occurrence wins
      items.push_back(ReadSingle(in, wt, type, 0));
    }
  }
  switch (type.valueKind) {
    case ValueKind::List: return Value::List(type, std::move(items));
    case ValueKind::Dictionary: return Value::Dictionary(type, std::move(pairs));
    case ValueKind::String: return items.empty() ? Value() : items.back();
    default: return items.empty() ? ZeroOf(type) : items.back();
  }
}

// ---- UTF-16 ---------------------------------------------------------------------------------

// UTF-8 (valid: the JSON writer replaces invalid sequences) to UTF-16LE.
Bytes ToUtf16(const std::string& s) {
  Bytes out;
  if (Utf8ToUtf16Le(s, out) != Utf16Error::None) throw SerializeError("JSON text is not valid UTF-8");
  return out;
}

// UTF-16LE to UTF-8 without a leading byte-order mark; throws on an odd length or an unpaired
// surrogate.
std::string FromUtf16(const std::uint8_t* p, std::size_t size) {
  std::string out;
  switch (Utf16LeToUtf8({p, size}, out)) {
    case Utf16Error::None: break;
    case Utf16Error::OddByteCount: throw std::runtime_error("JSON text has an odd number of bytes");
    default: throw std::runtime_error("unpaired surrogate in JSON text");
  }
  if (out.size() >= 3 && out.compare(0, 3, "\xEF\xBB\xBF") == 0) out.erase(0, 3);
  return out;
}

// The bytes of a UTF-16LE JSON string holding only Base64 ("..."); nullopt for any other text.
std::optional<Bytes> QuotedBase64(const std::uint8_t* p, std::size_t size) {
  if (size < 4 || size % 2 != 0) return std::nullopt;
  const std::size_t units = size / 2;
  if (p[0] != '"' || p[1] != 0 || p[size - 2] != '"' || p[size - 1] != 0) return std::nullopt;
  std::string text;
  text.resize(units - 2);
  for (std::size_t i = 1; i + 1 < units; ++i) {
    if (p[2 * i + 1] != 0) return std::nullopt;
    const char c = static_cast<char>(p[2 * i]);
    const bool base64 =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!base64) return std::nullopt;
    text[i - 1] = c;
  }
  try {
    return Base64Decode(text);
  } catch (const std::exception&) {
    return std::nullopt;  // the general reader reports it
  }
}

// False when arrays and objects nest deeper than `limit` (checked before the document is built).
bool JsonDepthWithin(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// ---- learned exclusions -------------------------------------------------------------------

JsonExclusions& Exclusions() {
  static JsonExclusions filter;
  return filter;
}

// The table a JsonExclusionScope names on this thread; nullptr outside any scope.
thread_local JsonExclusions* tScopedExclusions = nullptr;

// The process-wide exclusions of a type followed by those of the thread's scope.
std::vector<std::string> ExcludedNow(const std::string& typeName) {
  std::vector<std::string> excluded = Exclusions().Get(typeName);
  if (tScopedExclusions) {
    for (std::string& member : tScopedExclusions->Get(typeName))
      if (std::find(excluded.begin(), excluded.end(), member) == excluded.end()) excluded.push_back(std::move(member));
  }
  return excluded;
}

// Learns into the thread's scope when there is one, else into the process-wide table.
bool Learn(const std::string& typeName, const std::string& member) {
  if (!tScopedExclusions) return Exclusions().Add(typeName, member);
  const std::vector<std::string> global = Exclusions().Get(typeName);
  if (std::find(global.begin(), global.end(), member) != global.end()) return false;
  return tScopedExclusions->Add(typeName, member);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// The member a JSON failure names, from the message forms the loop recognises; nullopt when the
// message names no member.
std::optional<std::string> MemberOf(const std::string& message) {
  std::string text = message;
  bool matched = false;
  auto take = [&](const char* form, std::size_t piece) {
    if (text.find(form) == std::string::npos) return;
    matched = true;
    const auto pieces = Split(text, '\'');
    if (pieces.size() >= piece) text = pieces[piece - 1];
    text = text.substr(0, text.find('.'));
  };
  take("Error setting value to '", 2);
  take("Error getting value from '", 2);
  take("Self referencing loop detected for property '", 2);
  take("Self referencing loop detected with type '", 4);
  take("Could not create an instance of type", 2);
  if (!matched) return std::nullopt;
  return text;
}

// Runs `attempt` with the type's exclusions until it succeeds, learning one more excluded
// member per failure. Gives up (nullopt) after the deadline, or at once when a failure names no
// member that could still be left out.
template <class Result, class Attempt>
std::optional<Result> WithExclusions(const TypeInfo& type, Attempt&& attempt) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(NetConvert::kJsonDeadlineSeconds);
  for (;;) {
    const std::vector<std::string> excluded = ExcludedNow(type.name);
    try {
      return attempt(excluded);
    } catch (const std::exception& e) {
      const std::string message = e.what();
      const std::optional<std::string> member = MemberOf(message);
      if (!member || !Learn(type.name, *member)) {
        NDebug::LogError(message);
        return std::nullopt;
      }
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      NDebug::LogError(message);
    }
  }
}

bool RangeValid(std::span<const std::uint8_t> buffer, std::int64_t index, std::int64_t count) {
  return count > 0 && index >= 0 && static_cast<std::uint64_t>(index) <= buffer.size() &&
         static_cast<std::uint64_t>(count) <= buffer.size() - static_cast<std::uint64_t>(index);
}

struct Entry {
  std::optional<std::string> type;
  Bytes buffer;
};

std::vector<Entry> ReadOuter(const std::uint8_t* data, int size) {
  CodedInputStream in(data, size);
  std::vector<Entry> entries;
  while (const std::uint32_t tag = NextTag(in)) {
    if (WFL::GetTagFieldNumber(tag) != 1) {
      Skip(in, tag);
      continue;
    }
    if (WFL::GetTagWireType(tag) != kLength) Malformed("entry is not length-delimited");
    std::uint32_t len = 0;
    if (!in.ReadVarint32(&len) || static_cast<std::int64_t>(len) > in.BytesUntilLimit())
      Malformed("entry length runs past the end");
    const auto limit = in.PushLimit(static_cast<int>(len));
    Entry e;
    while (const std::uint32_t t = NextTag(in)) {
      const int n = WFL::GetTagFieldNumber(t);
      if ((n == 1 || n == 2) && WFL::GetTagWireType(t) != kLength) Malformed("entry member is not length-delimited");
      if (n == 1) {
        const std::string s = ReadLengthDelimited(in);
        e.buffer.assign(s.begin(), s.end());
      } else if (n == 2) {
        e.type = ReadLengthDelimited(in);
      } else {
        Skip(in, t);
      }
    }
    in.PopLimit(limit);
    entries.push_back(std::move(e));
  }
  return entries;
}

// One outer entry: 0A len { 0A len value 12 len type }, written straight into `out`.
void AppendEntry(std::string& out, const void* value, std::size_t valueSize, const std::string& typeName) {
  const std::size_t entrySize = 1 + CodedOutputStream::VarintSize64(valueSize) + valueSize + 1 +
                                CodedOutputStream::VarintSize64(typeName.size()) + typeName.size();
  Writer w(out);
  w.Tag(1, kLength);
  w.Varint(entrySize);
  w.Bytes(1, value, valueSize);
  w.Bytes(2, typeName.data(), typeName.size());
}

}  // namespace

bool NetConvert::UsesProtobuf(const TypeInfo& type) {
  if (type.kind == TypeKind::Generic) {
    for (const TypeInfo* a : type.arguments)
      if (!a->IsPrimitive() && a->kind != TypeKind::Contract) return false;
    return true;
  }
  if (type.kind == TypeKind::Engine) return false;
  return type.kind == TypeKind::Contract || type.kind == TypeKind::Primitive || type.kind == TypeKind::String;
}

Bytes NetConvert::Serialize(const std::vector<Value>& pars) {
  return Serialize(std::optional<std::string>(std::string()), pars);
}

Bytes NetConvert::Serialize(const std::optional<std::string>& funcName, const std::vector<Value>& pars) {
  try {
    static const std::string kStringName = "System.String";
    std::string out;
    std::string scratch;  // one buffer for every entry, cleared in between
    if (funcName) Writer(scratch).Bytes(1, funcName->data(), funcName->size());
    AppendEntry(out, scratch.data(), scratch.size(), kStringName);
    for (std::size_t i = 0; i < pars.size(); ++i) {
      const Value& par = pars[i];
      if (par.IsAbsent())
        throw SerializeError("NetConvert.Serialize: argument " + std::to_string(i) +
                             " is absent, its type cannot be known");
      const TypeInfo& type = *par.type();
      scratch.clear();
      if (UsesProtobuf(type)) {
        WriteRoot(scratch, par);
        AppendEntry(out, scratch.data(), scratch.size(), type.name);
      } else {
        const Bytes json = SerializeComplex(type, par);
        AppendEntry(out, json.data(), json.size(), type.name);
      }
    }
    return Bytes(out.begin(), out.end());
  } catch (const std::exception& e) {
    NDebug::LogError(std::string("NetConvert.Serialize(") + funcName.value_or("") + ") failed: " + e.what());
    return {};
  }
}

bool NetConvert::Deserialize(std::span<const std::uint8_t> buffer, std::int64_t index, std::int64_t count,
                             const Callback& func) {
  if (!RangeValid(buffer, index, count)) return false;
  if (count > INT_MAX) Malformed("payload too large");
  const std::vector<Entry> entries = ReadOuter(buffer.data() + index, static_cast<int>(count));
  if (entries.empty()) throw SerializeError("payload holds no function name");
  std::vector<Value> values;
  values.reserve(entries.size());
  for (const Entry& e : entries) {
    const TypeInfo* type = TypeRegistry::GetTypeAll(e.type.value_or(""));
    if (!type) {
      values.emplace_back();
    } else if (UsesProtobuf(*type)) {
      values.push_back(ReadRoot(*type, e.buffer));
    } else {
      values.push_back(DeserializeComplex(*type, e.buffer, 0, static_cast<std::int64_t>(e.buffer.size())));
    }
  }
  std::optional<std::string> name;
  if (values.front().kind() == ValueKind::String) name = values.front().AsString();
  else if (!values.front().IsAbsent())
    throw SerializeError("the first entry is a '" + values.front().TypeName() + "', not a function name");
  values.erase(values.begin());
  if (func) func(name, values);
  return true;
}

bool NetConvert::Deserialize(std::span<const std::uint8_t> buffer, const Callback& func) {
  return Deserialize(buffer, 0, static_cast<std::int64_t>(buffer.size()), func);
}

FuncData NetConvert::Deserialize(std::span<const std::uint8_t> buffer, std::int64_t index, std::int64_t count) {
  FuncData data;
  Deserialize(buffer, index, count, detail::StoreCall(data));
  return data;
}

FuncData NetConvert::Deserialize(std::span<const std::uint8_t> buffer) {
  return Deserialize(buffer, 0, static_cast<std::int64_t>(buffer.size()));
}

bool NetConvert::TryDeserialize(std::span<const std::uint8_t> buffer, FuncData& out, std::string* error) {
  try {
    out = Deserialize(buffer);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    out = FuncData();
    return false;
  }
}

Bytes NetConvert::SerializeComplex(const TypeInfo& type, const Value& obj) {
  // Byte arrays (the save file travels as one) skip the JSON document: a Base64 string needs no
  // escaping.
  if (obj.kind() == ValueKind::Bytes && type.valueKind == ValueKind::Bytes)
    return ToUtf16("\"" + Base64Encode(obj.AsBytes()) + "\"");
  auto result = WithExclusions<Bytes>(type, [&](const std::vector<std::string>& excluded) {
    const Json json = ValueToJson(obj, excluded);
    return ToUtf16(json.dump(-1, ' ', false, Json::error_handler_t::replace));
  });
  return result ? std::move(*result) : Bytes{};
}

Value NetConvert::DeserializeComplex(const TypeInfo& type, std::span<const std::uint8_t> buffer, std::int64_t index,
                                     std::int64_t count) {
  if (!RangeValid(buffer, index, count)) return Value();
  const std::uint8_t* data = buffer.data() + index;
  const auto size = static_cast<std::size_t>(count);
  if (type.valueKind == ValueKind::Bytes) {
    if (std::optional<Bytes> bytes = QuotedBase64(data, size)) return Value(std::move(*bytes));
  }
  auto result = WithExclusions<Value>(type, [&](const std::vector<std::string>& excluded) {
    const std::string text = FromUtf16(data, size);
    if (!JsonDepthWithin(text, kMaxDepth)) throw SerializeError("JSON text nested too deeply");
    const Json json = Json::parse(text);  // throws on malformed text
    return ValueFromJson(type, json, excluded);
  });
  return result ? std::move(*result) : Value();
}

std::vector<std::string> NetConvert::Excluded(const std::string& typeName) { return Exclusions().Get(typeName); }

std::vector<std::string> JsonExclusions::Get(const std::string& typeName) const {
  std::lock_guard lock(mutex_);
  auto it = filter_.find(typeName);
  return it == filter_.end() ? std::vector<std::string>{} : it->second;
}

bool JsonExclusions::Add(const std::string& typeName, const std::string& member) {
  std::lock_guard lock(mutex_);
  auto& list = filter_[typeName];
  if (std::find(list.begin(), list.end(), member) != list.end()) return false;
  list.push_back(member);
  return true;
}

JsonExclusionScope::JsonExclusionScope(JsonExclusions& table) : previous_(tScopedExclusions) {
  tScopedExclusions = &table;
}

JsonExclusionScope::~JsonExclusionScope() { tScopedExclusions = previous_; }

}  // namespace net

/*
 * Packs a remote call into one Protocol Buffers message and unpacks it again. Serialize writes the
 * function name as the first entry and then one entry per argument, with UsesProtobuf choosing
 * between root form and JSON. Deserialize asks the same question of the type it looks up, so both
 * ends must classify a type alike. It first splits the payload into views with ReadOuter, then
 * decodes each view and takes the first value off as the name. Serialize turns failures into an
 * empty array, Deserialize throws, and TryDeserialize converts the exception into a result.
 */
#include "net/share/netconvert.h"

#include <google/protobuf/io/coded_stream.h>

#include <climits>
#include <string_view>

#include "net/share/detail/netconvert_detail.h"
#include "net/share/detail/proto_value.h"
#include "net/share/detail/store_call.h"
#include "net/share/ndebug.h"
#include "net/share/proto_wire.h"
#include "net/share/type_registry.h"

namespace net {
namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

// One outer entry, pointing into the payload.
struct Entry {
  // Stays unset when the entry has no member 2; the lookup then uses an empty type name.
  std::optional<std::string_view> type;
  // Valid only while the caller's payload lives. A missing member 1 leaves it empty, just like a
  // value of length zero.
  std::span<const std::uint8_t> buffer;
};

// Splits the payload without decoding values. Unknown fields are skipped at both levels, and if a
// member occurs twice in an entry the last one wins.
std::vector<Entry> ReadOuter(const std::uint8_t* data, int size) {
  CodedInputStream stream(data, size);
  ProtoReader in(stream);
  std::vector<Entry> entries;
  while (const std::uint32_t tag = in.NextTag()) {
    // A tag is the field number shifted left by three plus the wire type: 0x0A is field 1,
    // length-delimited, and 0x12 is field 2 with the same wire type.
    if ((tag >> 3) != 1) {
      in.Skip(tag);
      continue;
    }
    if ((tag & 7) != kWireLength) MalformedProto("entry is not length-delimited");
    // The limit confines the inner loop to this entry and has to be closed before the next outer
    // tag is read.
    const int limit = in.OpenLength("entry length");
    Entry e;
    while (const std::uint32_t t = in.NextTag()) {
      const std::uint32_t n = t >> 3;
      if ((n == 1 || n == 2) && (t & 7) != kWireLength) MalformedProto("entry member is not length-delimited");
      if (n == 1) {
        e.buffer = in.View(t & 7, "System.Byte[]");
      } else if (n == 2) {
        const std::span<const std::uint8_t> text = in.View(t & 7, "System.String");
        e.type = std::string_view(reinterpret_cast<const char*>(text.data()), text.size());
      } else {
        in.Skip(t);
      }
    }
    in.CloseLength(limit, false, "entry");
    entries.push_back(e);
  }
  return entries;
}

// One outer entry: 0A len { 0A len value 12 len type }; `fill` writes the `valueSize` bytes of
// the value to the writer it is given.
template <class Fill>
void AppendEntry(ProtoWriter& out, std::size_t valueSize, const std::string& typeName, Fill&& fill) {
  // The lengths precede the data, so the size is worked out first. An empty value of type
  // "System.String" gives 1 + 1 + 0 + 1 + 1 + 13 = 17.
  const std::size_t entrySize = 1 + CodedOutputStream::VarintSize64(valueSize) + valueSize + 1 +
                                CodedOutputStream::VarintSize64(typeName.size()) + typeName.size();
  // The extra bytes leave room for the outer tag and length, which entrySize does not count.
  out.Reserve(entrySize + 10);
  out.Tag(1, kWireLength);
  out.Varint(entrySize);
  out.Tag(1, kWireLength);
  out.Varint(valueSize);
  // Must write exactly valueSize bytes, because both lengths are already in the output; any other
  // amount would shift everything after it.
  fill(out);
  out.LengthDelimited(2, typeName.data(), typeName.size());
}

void AppendEntry(ProtoWriter& out, const std::uint8_t* value, std::size_t size, const std::string& typeName) {
  AppendEntry(out, size, typeName, [&](ProtoWriter& w) { w.Raw(value, size); });
}

// The entry of the function name: its root form, nothing for an absent name.
void AppendNameEntry(ProtoWriter& out, const std::optional<std::string>& name) {
  static const std::string kStringName = "System.String";
  // An absent name has a value of zero bytes, while the name "" still writes a tag and a zero
  // length (0A 00), so the two differ on the wire.
  if (!name) {
    AppendEntry(out, nullptr, 0, kStringName);
    return;
  }
  const std::size_t rootSize = 1 + CodedOutputStream::VarintSize64(name->size()) + name->size();
  AppendEntry(out, rootSize, kStringName, [&](ProtoWriter& w) { w.LengthDelimited(1, name->data(), name->size()); });
}

}  // namespace

// A generic type qualifies only if each of its arguments is primitive or a contract. Kinds not
// accepted here, such as Enum and Record, travel as JSON.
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
    ProtoWriter out;
    ProtoWriter root;  // one buffer for every Protocol Buffers argument, cleared in between
    AppendNameEntry(out, funcName);
    for (std::size_t i = 0; i < pars.size(); ++i) {
      const Value& par = pars[i];
      // Each entry must carry a type name, which an absent value cannot supply. The throw is
      // caught below, so the whole call is dropped rather than sent with a gap.
      if (par.IsAbsent())
        throw SerializeError("NetConvert.Serialize: argument " + std::to_string(i) +
                             " is absent, its type cannot be known");
      const TypeInfo& type = *par.type();
      if (UsesProtobuf(type)) {
        // Without this the entry would begin with the bytes of the previous argument.
        root.Clear();
        detail::WriteProtoRoot(root, par);
        AppendEntry(out, root.data(), root.size(), type.name);
      } else if (par.kind() == ValueKind::Bytes && type.valueKind == ValueKind::Bytes) {
        // The JSON size of a byte array follows from its length, so the text is written straight
        // into the output without a temporary buffer.
        const Bytes& bytes = par.AsBytes();
        const std::size_t size = detail::ByteArrayJsonSize(bytes.size());
        AppendEntry(out, size, type.name, [&](ProtoWriter& w) { detail::WriteByteArrayJson(bytes, w.Extend(size)); });
      } else {
        // When SerializeComplex gives up, its empty result still becomes an entry, which keeps
        // later arguments in position.
        const Bytes json = SerializeComplex(type, par);
        AppendEntry(out, json.data(), json.size(), type.name);
      }
    }
    return out.Take();
  } catch (const std::exception& e) {
    NDebug::LogError(std::string("NetConvert.Serialize(") + funcName.value_or("") + ") failed: " + e.what());
    return {};
  }
}

bool NetConvert::Deserialize(std::span<const std::uint8_t> buffer, std::int64_t index, std::int64_t count,
                             const Callback& func) {
  if (!detail::RangeValid(buffer, index, count)) return false;
  // The stream takes an int, so a larger count would be cut by the cast below.
  if (count > INT_MAX) MalformedProto("payload too large");
  const std::vector<Entry> entries = ReadOuter(buffer.data() + index, static_cast<int>(count));
  if (entries.empty()) throw SerializeError("payload holds no function name");
  std::vector<Value> values;
  values.reserve(entries.size());
  for (const Entry& e : entries) {
    const TypeInfo* type = TypeRegistry::GetTypeAll(e.type.value_or(std::string_view()));
    // An unresolved type leaves an absent value in its place, so the arguments after it keep their
    // index.
    if (!type) {
      values.emplace_back();
    } else if (UsesProtobuf(*type)) {
      values.push_back(detail::ReadProtoRoot(*type, e.buffer));
    } else {
      values.push_back(DeserializeComplex(*type, e.buffer, 0, static_cast<std::int64_t>(e.buffer.size())));
    }
  }
  std::optional<std::string> name;
  // An absent first value, including one whose type was not resolved, means a call without a name;
  // a value of another kind is an error.
  if (values.front().kind() == ValueKind::String) name = values.front().AsString();
  else if (!values.front().IsAbsent())
    throw SerializeError("the first entry is a '" + values.front().TypeName() + "', not a function name");
  values.erase(values.begin());
  // Runs outside any try block, so exceptions from the callback reach the caller.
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

// An empty buffer counts as success and gives an empty record. On failure `out` is reset, so it
// never keeps a previous call's data.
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

}  // namespace net

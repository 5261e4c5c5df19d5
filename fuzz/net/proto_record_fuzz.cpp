// Reads arbitrary bytes as a contract record (the first byte picks which) both through the
// records' direct member forms and through the Value walk. Both must refuse the data alike, or
// read values that write the same bytes, in both ways; anything else is a bug.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "net/share/detail/proto_value.h"
#include "net/share/serialize_error.h"
#include "net/share/type_registry.h"

namespace {

using net::detail::RecordPath;

constexpr const char* kTypes[] = {"Net.Share.OperationList",
                                  "Net.Share.Operation",
                                  "Net.Vector2",
                                  "Net.Vector3",
                                  "Net.Vector4",
                                  "Net.Quaternion",
                                  "Net.Rect",
                                  "Net.Color",
                                  "Net.Color32",
                                  "Net.Matrix4x4",
                                  "Net.Share.Data"};

net::Bytes Write(const net::Value& v, RecordPath path) {
  net::ProtoWriter out;
  net::detail::WriteProtoRoot(out, v, path);
  return out.Take();
}

std::optional<net::Value> Read(const net::TypeInfo& type, std::span<const std::uint8_t> bytes, RecordPath path) {
  try {
    return net::detail::ReadProtoRoot(type, bytes, path);
  } catch (const net::SerializeError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const net::TypeInfo* type = net::TypeRegistry::Find(kTypes[data[0] % std::size(kTypes)]);
  if (!type) __builtin_trap();
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  const std::optional<net::Value> direct = Read(*type, input, RecordPath::Direct);
  const std::optional<net::Value> walked = Read(*type, input, RecordPath::Values);
  if (direct.has_value() != walked.has_value()) __builtin_trap();
  if (!direct) return 0;
  const net::Bytes bytes = Write(*walked, RecordPath::Values);
  if (Write(*direct, RecordPath::Values) != bytes || Write(*direct, RecordPath::Direct) != bytes ||
      Write(*walked, RecordPath::Direct) != bytes)
    __builtin_trap();
  return 0;
}

#pragma once
// NetConvertBinary: the call encoder that writes values of the engine's types in the framework's
// compact binary value format; every other argument travels as in NetConvert. Types are named by
// small indices from a registry that every peer fills with the same types in the same order.
// Static service. Lookups, encoding and decoding are safe from any thread; registration belongs
// to start-up, from one thread, before the first call is encoded.
//
// Top-level value:   kind (1) | type index (int16) | payload
//   kind 0 primitive  little-endian value bytes      kind 1 enum     one byte (low 8 bits)
//   kind 2 array      array block                    kind 3 string   count (int32) | UTF-16LE
//   kind 4 generic    dictionary: keys block | values block;  list: array block of the items
//   kind 5 hooked     the SerializeHandle's bytes    kind 6 record   object block
// Array block:   count (int32) | per element: 00 (absent) or 01 | type index | payload
// Object block:  per present field: field number (1) | value by the declared type ... | FF
//
//   Vector2 (1, 2):  06 0D 00 | 00 00 00 00 80 3F | 01 00 00 00 40 | FF

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/share/net_event.h"
#include "net/share/netconvert_binary_io.h"
#include "net/share/operation.h"
#include "net/share/type_info.h"
#include "net/share/type_registry.h"
#include "net/share/value.h"

namespace net {

// Full type names under which the code that links the engine enters the engine's base value
// types (TypeKind::Engine). Fields: Vector2 x, y; Vector3 x, y, z; Vector4 and Quaternion
// x, y, z, w; Color r, g, b, a (floats); Color32 r, g, b, a (bytes). The engine's Rect travels
// without fields; its entry may carry x, y, width and height for the text forms.
namespace engine_types {
inline constexpr std::string_view kVector2 = "Engine.Vector2";
inline constexpr std::string_view kVector3 = "Engine.Vector3";
inline constexpr std::string_view kVector4 = "Engine.Vector4";
inline constexpr std::string_view kQuaternion = "Engine.Quaternion";
inline constexpr std::string_view kRect = "Engine.Rect";
inline constexpr std::string_view kColor = "Engine.Color";
inline constexpr std::string_view kColor32 = "Engine.Color32";
}  // namespace engine_types

// A module's types in the module's own order. Without run-time type lists each module states
// its list once; every peer defines the same lists.
struct NetModule {
  std::string name;
  std::vector<const TypeInfo*> types;
};

class NetConvertBinary : public NetConvertOld {
 public:
  // (type, value, out bytes) -> handled.
  using SerializeHandle = std::function<bool(const TypeInfo& type, const Value& value, Bytes& out)>;
  // (buffer up to the readable end, read position in/out, type, out value) -> handled.
  using DeserializeHandle =
      std::function<bool(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& type, Value& out)>;
  using DeBugEvent = Event<const std::string&>;
  using Callback = std::function<void(const std::optional<std::string>& name, std::vector<Value>& pars)>;

  // ---- registry -------------------------------------------------------------------------

  // Empties the registry, restores the default hooks and registers the base types. Runs once
  // by itself before first use; running it again discards every later registration.
  static void Init();
  // The twenty base types with indices 0..19 (int16, int32, int64, uint16, uint32, uint64,
  // single, double, boolean, char, string, byte, sbyte, then the engine's Vector2, Vector3,
  // Vector4, Quaternion, Rect, Color, Color32 by the names above).
  static void AddNetworkBaseType();
  // Registers one type under the next free index; a registered type keeps its index. Throws
  // BinaryFormatError for an array type ("数组类型自动识别，无需注册，请取消数组注册！") and an
  // enum type ("枚举类型自动识别，无需注册，请取消枚举注册！"), changing nothing.
  static void AddNetworkType(const TypeInfo& type);
  template <class T>
  static void AddNetworkType() {
    AddNetworkType(TypeOf<T>());
  }
  static void AddNetworkType(std::span<const TypeInfo* const> types);
  // Registers every type of a module in its order (enums included; generics, arrays and types
  // that cannot be created skipped; registered ones kept). Refuses nothing.
  static void AddNetworkTypeAssembly(const NetModule& module);
  // The module that defines the value's type; nothing happens when no module does.
  static void AddNetworkTypeAssembly(const Value& value);
  static void AddNetworkAssembly(std::span<const NetModule* const> modules);

  // Defines a module list (kept for the life of the process; a name defined before keeps its
  // first list). The framework's own module is NetShareModule().
  static const NetModule& DefineModule(std::string name, std::vector<const TypeInfo*> types);
  [[nodiscard]] static const NetModule* FindModule(const TypeInfo& type);
  [[nodiscard]] static const NetModule& NetShareModule();

  // nullptr for an index that is not registered (or an engine base type not entered yet).
  [[nodiscard]] static const TypeInfo* IndexToType(std::int16_t typeIndex);
  // The index of a type; of an array type, the index of its element type. Throws
  // BinaryFormatError "网络类中没有注册[" + name + "]类" for an unregistered type.
  [[nodiscard]] static std::int16_t TypeToIndex(const TypeInfo& type);
  [[nodiscard]] static std::size_t TypeCount();

  // Installs both hooks. An empty encoder hook throws "不允许序列化为空" and changes nothing; an
  // empty decoder hook throws "不允许反序列化为空" after the encoder hook is installed.
  static void AddListener(SerializeHandle serializeHandle, DeserializeHandle deserializeHandle);
  static void RemoveListener();
  // The defaults: not handled, no bytes, no value.
  static bool MySerializeHandle(const TypeInfo& type, const Value& value, Bytes& out);
  static bool MyDeserializeHandle(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& type,
                                  Value& out);

  // Receives the error text when a call cannot be encoded. Subscribe from any thread.
  static DeBugEvent& DeBug();

  // ---- values (readers throw BinaryFormatError or ValueError) ----------------------------

  // One top-level value; empty for an absent value. Throws for what cannot be written.
  [[nodiscard]] static Bytes SerializeComplex(const Value& par);
  // Reads top-level values from buffer[index, count) while the position is below `count`
  // (an end position, clamped to the buffer); an unregistered type index ends the loop. Calls
  // `par` once with the last value read (absent when none was).
  static void DeserializeComplex(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count,
                                 const std::function<void(Value)>& par);
  // The last value of the whole buffer.
  [[nodiscard]] static Value DeserializeComplex(std::span<const std::uint8_t> buffer);

  // Primitive value bytes. Throws "试图写入的类型不是基本类型!" for a non-primitive type.
  [[nodiscard]] static Bytes WriteValue(const Value& value);
  [[nodiscard]] static Bytes WriteValue(const TypeInfo& type, const Value& value);
  // Reads the primitive bytes of `type` and advances `index`; absent (index unchanged) for a
  // type that is not primitive.
  [[nodiscard]] static Value ToBaseValue(const TypeInfo& type, std::span<const std::uint8_t> buffer,
                                         std::size_t& index);
  // Reads a type index first.
  [[nodiscard]] static Value ToBaseValue(std::span<const std::uint8_t> buffer, std::size_t& index);

  static void WriteArray(ByteWriter& stream, const Value& array);
  static void WriteObject(ByteWriter& stream, const TypeInfo& type, const Value& target);

  // Fills `items` (its size is the count, read by the caller) from element records; `element`
  // is the declared element type.
  static void ToArray(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& element,
                      std::vector<Value>& items);
  // Reads a count and returns a new array of `element`.
  [[nodiscard]] static Value ToArray(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& element);
  // A type index, then an enum byte.
  [[nodiscard]] static Value ToEnum(std::span<const std::uint8_t> buffer, std::size_t& index);
  [[nodiscard]] static std::string ToString(std::span<const std::uint8_t> buffer, std::size_t& index);
  [[nodiscard]] static Value ToObject(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& type);
  // A type index, then an object block.
  [[nodiscard]] static Value ToObject(std::span<const std::uint8_t> buffer, std::size_t& index);
  [[nodiscard]] static Value ToDictionary(std::span<const std::uint8_t> buffer, std::size_t& index,
                                          const TypeInfo& type);
  [[nodiscard]] static Value ToList(std::span<const std::uint8_t> buffer, std::size_t& index, const TypeInfo& type);

  // ---- calls ----------------------------------------------------------------------------

  // The payload of a call: NetConvert's outer list, engine-typed arguments in the binary value
  // format. Never throws: on failure every DeBug callback gets the error text and the result
  // is empty.
  [[nodiscard]] static Bytes Serialize(const std::optional<std::string>& funcName, const std::vector<Value>& pars);
  [[nodiscard]] static Bytes Serialize(const std::vector<Value>& pars);

  // Decodes buffer[index, index + count) and calls `func` once. Throws BinaryFormatError for
  // a range outside the buffer, malformed data or an absent function name.
  static void Deserialize(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count,
                          const Callback& func);
  static void Deserialize(std::span<const std::uint8_t> buffer, const Callback& func);
  [[nodiscard]] static FuncData Deserialize(std::span<const std::uint8_t> buffer, std::size_t index, std::size_t count);
  [[nodiscard]] static FuncData Deserialize(std::span<const std::uint8_t> buffer);

  // Deepest nesting of arrays, generics and records that a value may have.
  static constexpr int kMaxDepth = 64;
  // The byte that closes an object block; fields are numbered 0..254.
  static constexpr std::uint8_t kEndByte = 255;
};

}  // namespace net

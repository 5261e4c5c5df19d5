#pragma once
// NetConvertOldText: the oldest call encoder of the framework (the text half of NetConvertOld;
// the type-name registry half is NetConvertOld in type_registry.h). A call becomes readable
// text: lines, each followed by the separator `Split`. Static; any thread. Nothing is caught:
// writers and readers throw ValueError or TextFormatError to the caller.
//
//   Login                       <- function name (an absent name is an empty line)
//   基本类型                    <- kind line of the first argument
//   System.Int32                <- its full type name
//   5                           <- its body (one line, or an array / record block)
//
// Array block:  count line, then per element the NullValue line, or the HasValue line and
//   {Type}*{text}               primitive, enum, string
//   {Type[]}*{count} + block    array
//   Type + block                list, dictionary or record
// Record block: per present field  {name}*{text} | {name}*{Type[]} + array block |
//   name + blocks (list, dictionary, record), then the FieldEnd line. A type that cannot be
//   created writes nothing at all.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/share/netconvert_base.h"
#include "net/share/operation.h"
#include "net/share/type_info.h"
#include "net/share/type_registry.h"
#include "net/share/value.h"

namespace net {

// Text that does not follow the line format (a missing line, a bad count, an unknown field).
class TextFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NetConvertOldText : public NetConvertBase {
 public:
  using Callback = std::function<void(const std::optional<std::string>& name, std::vector<Value>& pars)>;
  using Lines = std::vector<std::string>;

  // Marker texts.
  static inline const std::string Split = "\n---------------------------------\n";
  static inline const std::string FieldEnd = "\n----------Tavrel:19.11.6----------\n";
  static inline const std::string NullValue = "\n----------NullValue----------\n";
  static inline const std::string HasValue = "\n----------HasValue----------\n";

  // Kind lines.
  static inline const std::string kPrimitive = "基本类型";
  static inline const std::string kEnum = "枚举类型";
  static inline const std::string kArray = "数组类型";
  static inline const std::string kString = "字符串类型";
  static inline const std::string kGeneric = "泛型";
  static inline const std::string kRecord = "自定义类型";

  // The text of a call. Throws for an absent argument, a type that has no text form and a
  // string that holds the separator (it could not be read back).
  [[nodiscard]] static std::string Serialize(const std::optional<std::string>& funcName,
                                             const std::vector<Value>& pars);
  [[nodiscard]] static std::string Serialize(const std::vector<Value>& pars);

  // Splits at every `Split` and decodes; `func` is called once. Throws TextFormatError when
  // text follows the last `Split` (a cut call). A type name that the registry cannot resolve
  // logs and ends the walk; `func` still receives the values read so far.
  static void Deserialize(std::string_view buffer, const Callback& func);
  [[nodiscard]] static FuncData Deserialize(std::string_view buffer);
  // Already split lines; `count` is the number of pieces including the trailing one.
  static void Deserialize(const Lines& lines, std::size_t index, std::size_t count, const Callback& func);
  [[nodiscard]] static FuncData Deserialize(const Lines& lines, std::size_t index, std::size_t count);
  [[nodiscard]] static Lines SplitLines(std::string_view text);

  // Readers. `index` is the next line and advances past what was read; lines at or beyond
  // `lines.size()` are never touched.
  [[nodiscard]] static Value ToBaseValue(const TypeInfo& type, std::string_view value);
  // Fills `items` (its size is the count) from element records of the declared element type.
  static void ToArray(const Lines& lines, std::size_t& index, const TypeInfo& element, std::vector<Value>& items);
  // A count line, then a new array of `element`.
  [[nodiscard]] static Value ToArray(const Lines& lines, std::size_t& index, const TypeInfo& element);
  [[nodiscard]] static Value ToObject(const Lines& lines, std::size_t& index, const TypeInfo& type);
  [[nodiscard]] static Value ToDictionary(const Lines& lines, std::size_t& index, const TypeInfo& type);
  [[nodiscard]] static Value ToList(const Lines& lines, std::size_t& index, const TypeInfo& type);

  // Writers.
  static void WriteArray(std::string& stream, const Value& array);
  static void WriteObject(std::string& stream, const TypeInfo& type, const Value& target);
  // The line and `Split`.
  static void AppendLine(std::string& stream, std::string_view str);
  // "{" + first + "}*{" + second + "}" and `Split`.
  static void AppendLine(std::string& stream, std::string_view first, std::string_view second);

  static constexpr int kMaxDepth = 64;
};

}  // namespace net

#pragma once
// NetConvertBase: turns the text of one value into a value of a named type (numbers, booleans,
// characters, strings, enum member names and the engine's vector, rectangle and colour forms),
// and the value texts the text serializer writes. Static; any thread.

#include <string>
#include <string_view>

#include "net/share/type_info.h"
#include "net/share/type_registry.h"
#include "net/share/value.h"

namespace net {

class NetConvertBase {
 public:
  // The value of `text` as `type`: primitives parse their text ("True"/"False" for booleans,
  // the one character of a char), "System.String" is the text itself, an enum takes a member
  // name, the engine's base types take their forms: "(x, y)", "(x, y, z)", "(x, y, z, w)",
  // "(x:1, y:2, width:3, height:4)", "RGBA(r, g, b, a)". Absent for any other type and for an
  // engine form with the wrong number of parts. Throws ValueError when the text does not parse.
  [[nodiscard]] static Value StringToValue(const TypeInfo& type, std::string_view text);
  // By full type name; enums are not parsed by name lookup in this form (absent).
  [[nodiscard]] static Value StringToValue(std::string_view typeName, std::string_view text);

  // The value text of a primitive, enum or string value: decimal numbers (floats in the
  // shortest form that reads back exactly), "True"/"False", the member name of an enum (the
  // number when no member has the value), a char as itself, a string unchanged.
  [[nodiscard]] static std::string ValueText(const Value& value);

  // "System.Object": the declared element type of an array of general values, whose elements
  // may be of any type.
  [[nodiscard]] static const TypeInfo& GeneralType();
};

}  // namespace net

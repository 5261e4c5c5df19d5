#pragma once
// The JSON form of a Value, as the remote-call encoding writes it: records as objects of their
// members in declaration order (absent members left out), arrays and lists as arrays, byte
// arrays as Base64 strings, dictionaries as objects keyed by the key's text, enums as numbers.
// Heavy header (nlohmann-json): include it only where JSON is built.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/share/type_info.h"
#include "net/share/value.h"

namespace net {

using Json = nlohmann::ordered_json;

// `excluded`: member names left out of every record in the value, writing and reading.
// Errors throw std::runtime_error; a failing member accessor gives the texts
// "Error getting value from '<member>' on '<type>'." and "Error setting value to '<member>' on
// '<type>'.", a record that cannot be created "Could not create an instance of type <type>. ...
// Path '<path>'.".
[[nodiscard]] Json ValueToJson(const Value& value, const std::vector<std::string>& excluded = {});
[[nodiscard]] Value ValueFromJson(const TypeInfo& type, const Json& json,
                                  const std::vector<std::string>& excluded = {});

}  // namespace net

/*
 * Names types for the typed events' messages: a table lookup first, then the demangled C++ name.
 * CallbackName builds its text from the same lookup, so a name given to Register shows up in later
 * callback texts too.
 */
#include "infra/event_type_names.h"

#include <cstdint>
#include <map>
#include <memory>

#include "infra/type_name.h"

namespace infra {
namespace {

std::map<std::type_index, std::string>& Names() {
  // Built on first use, so Register also works during static initialisation. Where std::int64_t is
  // long, long long is a separate type and needs its own row; where they are the same type, the
  // map ignores the duplicate.
  static std::map<std::type_index, std::string> names = {
      {typeid(bool), "System.Boolean"},       {typeid(char), "System.Char"},
      {typeid(std::int8_t), "System.SByte"},  {typeid(std::uint8_t), "System.Byte"},
      {typeid(std::int16_t), "System.Int16"}, {typeid(std::uint16_t), "System.UInt16"},
      {typeid(std::int32_t), "System.Int32"}, {typeid(std::uint32_t), "System.UInt32"},
      {typeid(std::int64_t), "System.Int64"}, {typeid(std::uint64_t), "System.UInt64"},
      {typeid(float), "System.Single"},       {typeid(double), "System.Double"},
      {typeid(std::string), "System.String"}, {typeid(const char*), "System.String"},
      {typeid(long long), "System.Int64"},    {typeid(unsigned long long), "System.UInt64"},
  };
  return names;
}

}  // namespace

// Replaces an existing name, including a built-in one.
void EventTypeNames::Register(std::type_index type, std::string name) { Names()[type] = std::move(name); }

std::string EventTypeNames::NameOf(std::type_index type) {
  const auto& names = Names();
  if (const auto it = names.find(type); it != names.end()) return it->second;
  return DemangledName(type.name());
}

std::string EventTypeNames::CallbackName(const std::vector<std::type_index>& arguments) {
  if (arguments.empty()) return "System.Action";
  // The number is the argument count: int and std::string give
  // System.Action`2[System.Int32,System.String].
  std::string text = "System.Action`" + std::to_string(arguments.size()) + "[";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i) text += ",";
    text += NameOf(arguments[i]);
  }
  return text + "]";
}

}  // namespace infra

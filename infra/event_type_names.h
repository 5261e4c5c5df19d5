#pragma once
// Run-time type names for the typed events' messages. The texts follow the managed runtime the
// messages were written for: "System.Int32", "System.String", ..., and a callback of argument
// types A, B is "System.Action`2[A,B]" ("System.Action" with none). Other types can be given a
// name with Register; unnamed types show their demangled C++ name. Main thread only.

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace infra {

class EventTypeNames {
 public:
  static void Register(std::type_index type, std::string name);
  template <class T>
  static void Register(std::string name) {
    Register(std::type_index(typeid(T)), std::move(name));
  }

  [[nodiscard]] static std::string NameOf(std::type_index type);
  template <class T>
  [[nodiscard]] static std::string NameOf() {
    return NameOf(std::type_index(typeid(T)));
  }

  // "System.Action", "System.Action`1[System.Int32]", ...
  [[nodiscard]] static std::string CallbackName(const std::vector<std::type_index>& arguments);
  template <class... Args>
  [[nodiscard]] static std::string CallbackName() {
    return CallbackName({std::type_index(typeid(Args))...});
  }
};

}  // namespace infra

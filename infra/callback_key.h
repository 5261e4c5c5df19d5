#pragma once
// Identity of a registered callback: the owner object together with its function, so that a
// listener list can find and remove what was added. Plain values; any thread.

#include <cstring>
#include <string>
#include <typeinfo>

namespace infra {

struct CallbackKey {
  const void* owner = nullptr;
  std::string function;  // bytes of the function pointer (with its type), or a chosen name

  friend bool operator==(const CallbackKey&, const CallbackKey&) = default;

  // The key of `method` on `owner`. Member function pointers compare by their bytes.
  template <class T, class M>
  static CallbackKey OfMember(const T* owner, M method) {
    return CallbackKey{owner, Bytes(method)};
  }
  // The key of a plain function (no owner).
  template <class F>
  static CallbackKey OfFunction(F* fn) {
    return CallbackKey{nullptr, Bytes(fn)};
  }
  // The key of any callable: the owner and a name that the owner chooses.
  static CallbackKey OfName(const void* owner, std::string name) {
    return CallbackKey{owner, "name:" + std::move(name)};
  }

 private:
  template <class P>
  static std::string Bytes(P pointer) {
    std::string key = typeid(P).name();
    key.push_back('@');
    char raw[sizeof(P)];
    std::memcpy(raw, &pointer, sizeof(P));
    key.append(raw, sizeof(P));
    return key;
  }
};

}  // namespace infra

/*
 * Turns mangled C++ type names into readable ones through the ABI demangler, keeping the mangled
 * text when that fails.
 */
#include "infra/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace infra {

std::string DemangledName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

std::string FullTypeName(const std::type_info& type) { return DemangledName(type.name()); }

std::string ShortTypeName(const std::type_info& type) {
  const std::string full = FullTypeName(type);
  // Namespaces end at the last "::" before any template argument list.
  const std::size_t args = full.find('<');
  // For "a::B<c::D>" the '<' is at 4, so the match is at 1 and the result is "B<c::D>".
  const std::size_t colons = full.rfind("::", args);
  return colons == std::string::npos ? full : full.substr(colons + 2);
}

}  // namespace infra

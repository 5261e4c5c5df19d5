#pragma once
// Readable names of C++ types for object names and messages: the demangled, fully qualified
// name ("game::IdleManager") and the short name without namespaces ("IdleManager").

#include <string>
#include <typeinfo>

namespace infra {

[[nodiscard]] std::string FullTypeName(const std::type_info& type);
// The demangled form of a name from std::type_info::name() or std::type_index::name().
[[nodiscard]] std::string DemangledName(const char* mangled);
[[nodiscard]] std::string ShortTypeName(const std::type_info& type);

}  // namespace infra

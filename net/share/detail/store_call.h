#pragma once
// Internal to the serializers: the decode callback behind their FuncData-returning Deserialize
// overloads.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/share/operation.h"

namespace net::detail {

// A callback that moves the decoded call into `data`, which must outlive it.
[[nodiscard]] inline auto StoreCall(FuncData& data) {
  return [&data](const std::optional<std::string>& name, std::vector<Value>& pars) {
    data.name = name;
    data.pars = std::move(pars);
  };
}

}  // namespace net::detail

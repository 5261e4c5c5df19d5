#pragma once
// Event numbers of the typed events, and the texts of the listener-list operations.

#include <cstdint>
#include <map>
#include <string>

namespace infra {

enum class EventID : std::int32_t {
  None = 0,
  LoadTargetHotfixAssets = 1,
  Network = 2,
  SliderDownload = 3,
  Leader = 4,
  Scan = 5,
  Sex = 6,
  Select = 7,
  CheckNet = 8,
  SetJiShu = 9,
  SetDengMi = 10,
};

enum class HandleType : std::int32_t { Add = 0, Remove = 1 };

// The event's name ("Network"); a value outside the enumeration gives its number.
[[nodiscard]] std::string EventIdName(EventID id);

struct ClientEventSystemDefine {
  static const std::map<std::int32_t, std::string> dicHandleType;
};

}  // namespace infra

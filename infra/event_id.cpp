/*
 * Turns event and handle numbers into the text used in log messages.
 */
#include "infra/event_id.h"

namespace infra {

// Has no default case, so compilers can warn when an enumerator is added without a name. A value
// of 11 matches no case and gives "11".
std::string EventIdName(EventID id) {
  switch (id) {
    case EventID::None: return "None";
    case EventID::LoadTargetHotfixAssets: return "LoadTargetHotfixAssets";
    case EventID::Network: return "Network";
    case EventID::SliderDownload: return "SliderDownload";
    case EventID::Leader: return "Leader";
    case EventID::Scan: return "Scan";
    case EventID::Sex: return "Sex";
    case EventID::Select: return "Select";
    case EventID::CheckNet: return "CheckNet";
    case EventID::SetJiShu: return "SetJiShu";
    case EventID::SetDengMi: return "SetDengMi";
  }
  return std::to_string(static_cast<std::int32_t>(id));
}

// Keyed by number rather than enumerator, so lookups cast first.
const std::map<std::int32_t, std::string> ClientEventSystemDefine::dicHandleType = {
    {static_cast<std::int32_t>(HandleType::Add), "Add"},
    {static_cast<std::int32_t>(HandleType::Remove), "Remove"},
};

}  // namespace infra

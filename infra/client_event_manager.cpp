/*
 * Builds and logs the error texts for refused listeners and triggers. The header's templates pass
 * type names as plain strings, so this code needs no template arguments, and it changes no chain.
 */
#include "infra/client_event_manager.h"

#include "engine/core/debug.h"

namespace infra {

void ClienEventManager::LogListenerType(EventID eventID, HandleType handle, const std::string& offered,
                                        const std::string& needed) {
  const auto& names = ClientEventSystemDefine::dicHandleType;
  const auto it = names.find(static_cast<std::int32_t>(handle));
  // A handle missing from the table gives empty brackets in the message.
  const std::string handleName = it == names.end() ? std::string() : it->second;
  engine::Debug::LogError("EventID " + EventIdName(eventID) + ",[" + handleName + "]Worning Listener Type  " + offered +
                          ",needed Type  " + needed + ".");
}

// Picks the wording by argument count. Triggering with an int and a std::string where listeners
// take one int reports [System.Int32,System.String] against System.Action`1[System.Int32].
void ClienEventManager::LogTriggerType(EventID eventID, const std::vector<std::string>& given,
                                       const std::string& target) {
  const std::string name = EventIdName(eventID);
  std::string text;
  if (given.empty()) {
    text = "Trigger Event " + name + " Parameters type [void] are not match target type " + target;
  } else if (given.size() == 1) {
    text = "Trigger Event" + name + " Parameters type[" + given[0] + "] are not match target type " + target;
  } else {
    text = "Trigger Event " + name + " Parameters type[";
    for (std::size_t i = 0; i < given.size(); ++i) {
      if (i) text += ",";
      text += given[i];
    }
    text += "] are not match target type " + target;
  }
  engine::Debug::LogError(text);
}

}  // namespace infra

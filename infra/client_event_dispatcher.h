#pragma once
// The process-wide owner of the typed-event manager. Main thread only.

#include "infra/client_event_manager.h"

namespace infra {

class ClientEventDispatcher {
 public:
  [[nodiscard]] static ClientEventDispatcher& GetInstance();
  [[nodiscard]] ClienEventManager& Manager() { return m_manager; }

 private:
  ClientEventDispatcher() = default;
  ClienEventManager m_manager;
};

}  // namespace infra

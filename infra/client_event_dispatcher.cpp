/*
 * Creates the single dispatcher on first use and returns it thereafter.
 */
#include "infra/client_event_dispatcher.h"

namespace infra {

ClientEventDispatcher& ClientEventDispatcher::GetInstance() {
  static ClientEventDispatcher instance;
  return instance;
}

}  // namespace infra

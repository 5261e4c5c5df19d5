#include "game/progression/idle_fw_manager.h"

namespace game {

void IdleFwManager::Init() {}

float IdleFwManager::GetBuffValue(std::int32_t /*arrowid*/, insType /*type*/, std::int32_t /*value*/) const {
  return 0.0f;
}

}  // namespace game

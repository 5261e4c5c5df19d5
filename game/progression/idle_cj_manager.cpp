#include "game/progression/idle_cj_manager.h"

namespace game {

void IdleCjManager::Init() {}

void IdleCjManager::AddCjNum(IdleCjType /*type*/, std::int32_t /*num*/) {}

}  // namespace game

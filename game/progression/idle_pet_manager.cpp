#include "game/progression/idle_pet_manager.h"

namespace game {

void IdlePetManager::Init() {}

}  // namespace game

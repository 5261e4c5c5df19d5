#include "game/progression/idle_pet_manager.h"

namespace game {

IdlePetManager& IdlePetManager::GetInstance() {
  static IdlePetManager instance;
  return instance;
}

void IdlePetManager::Init() {}

}  // namespace game

/*
 * Tests each std::function before calling it, so an empty query gives the no-pet answer (absent or
 * 0) and an empty action does nothing.
 */
#include "game/core/battle_pet_link.h"

namespace game {

std::optional<std::int32_t> BattlePetLink::BattlePetDamage() const {
  return battlePetDamage ? battlePetDamage() : std::nullopt;
}

std::int32_t BattlePetLink::BattlePetNum() const { return battlePetNum ? battlePetNum() : 0; }

std::int32_t BattlePetLink::PetCount() const { return petCount ? petCount() : 0; }

void BattlePetLink::CreatePet() const {
  if (createPet) createPet();
}

void BattlePetLink::AddSkill(std::int32_t fuBen) const {
  if (addSkill) addSkill(fuBen);
}

}  // namespace game

#pragma once
// What the battle field needs from the pet roster: the fighting pet's damage and shot count,
// the roster size, hatching a pet and granting a pet skill. Each is a replaceable function so
// the pet manager (and tests) can plug in; the defaults describe a roster with no pets.
// Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "game/core/link_slot.h"

namespace game {

struct BattlePetLink : LinkSlot<BattlePetLink> {
  // Damage of one pet shot (negative when critical); absent while no pet fights.
  std::function<std::optional<std::int32_t>()> battlePetDamage;
  // Projectiles per pet shot; 0 while no pet fights.
  std::function<std::int32_t()> battlePetNum;
  // Pets in the roster.
  std::function<std::int32_t()> petCount;
  // Hatches one new pet into the roster.
  std::function<void()> createPet;
  // Grants the pet skill of pet-challenge level `fuBen`.
  std::function<void(std::int32_t)> addSkill;

  [[nodiscard]] std::optional<std::int32_t> BattlePetDamage() const;
  [[nodiscard]] std::int32_t BattlePetNum() const;
  [[nodiscard]] std::int32_t PetCount() const;
  void CreatePet() const;
  void AddSkill(std::int32_t fuBen) const;
};

}  // namespace game

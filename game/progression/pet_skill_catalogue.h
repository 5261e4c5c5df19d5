#pragma once
// The skill-book catalogue "catalogue/pet_skills": every kind of skill book (id, name, icon,
// quality, attribute, value), read and validated at run time. Its order is part of the save
// layout. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "game/progression/idle_pet_data.h"

namespace game {

class PetSkillCatalogue {
 public:
  static constexpr const char* kResource = "catalogue/pet_skills";

  // Parses catalogue text (owned counts 0). Absent, with `error` set, when the text is not a
  // valid catalogue: ids must be positive and unique, qualities and attributes must name a
  // kind, and every quality ChuJi..SJ needs at least one kind.
  [[nodiscard]] static std::optional<std::vector<IdlePetSkillData>> Parse(const std::string& text, std::string* error);
  // Loads the shipped catalogue; empty, with an error line, when it is missing or invalid.
  [[nodiscard]] static std::vector<IdlePetSkillData> Load();
};

}  // namespace game

#pragma once
// The weapon catalogue "catalogue/weapons": every weapon's kind, texts, icon, top level and
// level tables, in the fixed order the save file relies on. Validated when read. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "game/progression/weapon_config_data.h"

namespace game {

class WeaponCatalogue {
 public:
  static constexpr const char* kResource = "catalogue/weapons";

  // Parses catalogue text into weapons (level 1, locked). Absent, with `error` naming the
  // weapon and field, when the text is not a valid catalogue.
  [[nodiscard]] static std::optional<std::vector<WeaponConfigData>> Parse(const std::string& text, std::string* error);
  // Loads and parses the resource; absent, with a content error line, when missing or invalid.
  [[nodiscard]] static std::optional<std::vector<WeaponConfigData>> Load();
};

}  // namespace game

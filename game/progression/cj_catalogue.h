#pragma once
// The achievement catalogue "catalogue/achievements": each achievement's id, name, icon,
// counter kind, description and 20 tiers (target, reward kind, amount, button label), read and
// validated at run time. Its order is part of the save layout. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "game/progression/idle_cj_manager.h"

namespace game {

class CjCatalogue {
 public:
  static constexpr const char* kResource = "catalogue/achievements";

  // Parses catalogue text (progress at 0). Absent, with `error` set, when the text is not a
  // valid catalogue: unique ids, a counter kind 1..6, exactly 20 tiers with targets that never
  // fall, positive amounts and reward kinds 1..3.
  [[nodiscard]] static std::optional<std::vector<IdleCjConfigData>> Parse(const std::string& text, std::string* error);
  // Loads the shipped catalogue; empty, with an error line, when it is missing or invalid.
  [[nodiscard]] static std::vector<IdleCjConfigData> Load();
};

}  // namespace game

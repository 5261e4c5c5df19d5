#pragma once
// The seven arrow kinds' authored content (names, texts, icon, base crit rate and damage,
// cool-down), read from the catalogue "catalogue/arrows" and validated. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "game/core/idle_arrow_data.h"

namespace game {

class ArrowCatalogue {
 public:
  static constexpr const char* kResource = "catalogue/arrows";

  // Parses catalogue text into seven records in kind order (progress fields at their
  // construction values). Absent, with `error` set, when the text is not a valid catalogue.
  [[nodiscard]] static std::optional<std::vector<IdleArrowData>> Parse(const std::string& text, std::string* error);
  // Loads the catalogue resource and copies its authored fields onto `arrows` (seven records).
  // False, with an error line naming the fault, when it is missing or invalid.
  static bool ApplyTo(std::vector<IdleArrowData>& arrows);
};

}  // namespace game

#pragma once
// The rune catalogue "catalogue/runes": every design's name, quality, attribute, base value and
// identifier. Validated when read (unique ids, attributes Atk, Bj, BjVal or FinAtk, at least
// one design of every quality). Main thread.

#include <optional>
#include <string>
#include <vector>

#include "game/progression/idle_fw_config_data.h"

namespace game {

class FwCatalogue {
 public:
  static constexpr const char* kResource = "catalogue/runes";

  // Absent, with `error` naming the design and field, when the text is not a valid catalogue.
  [[nodiscard]] static std::optional<std::vector<IdleFwConfigData>> Parse(const std::string& text, std::string* error);
  // Loads and parses the resource; absent, with a content error line, when missing or invalid.
  [[nodiscard]] static std::optional<std::vector<IdleFwConfigData>> Load();
};

}  // namespace game

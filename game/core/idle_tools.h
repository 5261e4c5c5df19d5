#pragma once
// Small lookups for the screens: resource icon paths and rune quality colours. Stateless.

#include <string>
#include <string_view>

#include "game/vocabulary/idle_color.h"
#include "game/vocabulary/idle_types.h"

namespace game {

class IdleTools {
 public:
  // The picture resource path "Icon/" + iconName.
  [[nodiscard]] static std::string GetIcon(std::string_view iconName);
  // "Icon/currency_gold_s", "Icon/currency_diamond_s", "Icon/Item_1023"; the bare "Icon/" (no
  // picture) for any other type.
  [[nodiscard]] static std::string GetIconByResType(IdleResType type);
  // D white, C green, B blue, A (166, 0, 255) taken as they stand on the 0-to-1 scale, else red.
  [[nodiscard]] static IdleColor GetColorByFwType(FwQuality quality);
};

}  // namespace game

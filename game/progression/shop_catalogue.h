#pragma once
// The shop catalogue "catalogue/shop": every item's delivery, price, limit and texts, in the
// fixed order the save file relies on. Validated when read. Main thread.

#include <optional>
#include <string>
#include <vector>

#include "game/progression/shop_config_data.h"

namespace game {

class ShopCatalogue {
 public:
  static constexpr const char* kResource = "catalogue/shop";

  // Parses catalogue text into items (no purchases). Absent, with `error` naming the item and
  // field, when the text is not a valid catalogue (each "id" must equal its position).
  [[nodiscard]] static std::optional<std::vector<ShopConfigData>> Parse(const std::string& text, std::string* error);
  // Loads and parses the resource; absent, with a content error line, when missing or invalid.
  [[nodiscard]] static std::optional<std::vector<ShopConfigData>> Load();
};

}  // namespace game

/*
 * Turns resource types into picture paths and rune qualities into colours with fixed switches and
 * no state; the by-type lookup goes through GetIcon, so the folder prefix is written in one place.
 */
#include "game/core/idle_tools.h"

namespace game {

std::string IdleTools::GetIcon(std::string_view iconName) {
  // += accepts a string_view directly, so no temporary string is needed.
  std::string path = "Icon/";
  path += iconName;
  return path;
}

std::string IdleTools::GetIconByResType(IdleResType type) {
  switch (type) {
    case IdleResType::Money: return GetIcon("currency_gold_s");
    case IdleResType::Diamon: return GetIcon("currency_diamond_s");
    case IdleResType::KillNum: return GetIcon("Item_1023");
    default: return GetIcon("");
  }
}

IdleColor IdleTools::GetColorByFwType(FwQuality quality) {
  switch (quality) {
    case FwQuality::D: return IdleColor::White();
    case FwQuality::C: return IdleColor::Green();
    case FwQuality::B: return IdleColor::Blue();
    case FwQuality::A: return IdleColor{166.0f, 0.0f, 255.0f, 1.0f};
    default: return IdleColor::Red();
  }
}

}  // namespace game

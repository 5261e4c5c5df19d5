/*
 * Formats an item's purchase count against its limit, such as "2/5" for a daily item with
 * m_dayBuyNum 5.
 */
#include "game/progression/shop_config_data.h"

namespace game {

std::string ShopConfigData::GetBuyNumText() const {
  return std::to_string(m_buyNum) + "/" + std::to_string(m_isOnlyOne ? 1 : m_dayBuyNum);
}

}  // namespace game

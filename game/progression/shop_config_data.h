#pragma once
// One shop item: what it delivers, its price and paying resource, its purchase limit (daily or
// once ever) and the purchases made. The game changes only m_buyNum and m_isBuy. Main thread.

#include <cstdint>
#include <string>

#include "game/vocabulary/idle_types.h"

namespace game {

class ShopConfigData {
 public:
  void BuyItem() { ++m_buyNum; }
  // The limit is reached: a once-only item bought once, a daily item bought m_dayBuyNum times.
  [[nodiscard]] bool IsLimitReached() const { return m_isOnlyOne ? m_buyNum > 0 : m_buyNum >= m_dayBuyNum; }
  // The purchase count as the shop shows it: "n/1" once-only, "n/limit" otherwise.
  [[nodiscard]] std::string GetBuyNumText() const;

  std::int32_t m_id = 0;  // equals the item's position in the shop list
  std::string m_name;
  std::string m_des;
  ShopType m_type = ShopType::NONE;
  std::string m_icon;
  std::int32_t m_dayBuyNum = 0;
  IdleResType m_moneyType = IdleResType::None;
  std::int32_t m_moneyNum = 0;
  bool m_isOnlyOne = false;
  bool m_isBuy = false;
  std::int32_t m_buyNum = 0;
};

}  // namespace game

#pragma once
// The shop panel's operation: buying one item. Checks in order, red toasts through
// IdleManager::ShowMsg (success included). Main thread.

#include <cstdint>

namespace game {

class ShopRules {
 public:
  static constexpr const char* kNoMoney = "货币不足!";
  static constexpr const char* kBought = "购买成功!";
  static constexpr const char* kLimitReached = "已达购买上限!";
  static constexpr const char* kArrowOwned = "箭矢已解锁!";

  // ShopView.BuyItem, in this order:
  //   the purchase limit is reached (the button is disabled then): kLimitReached;
  //   an arrow item whose arrow is already unlocked: kArrowOwned;
  //   the price is not held: kNoMoney;
  //   a key while the wallet refuses grants: the wallet's refusal;
  // otherwise records and delivers the item, spends the price and shows kBought. Every refusal
  // changes nothing. True when bought (the screen refreshes the row either way).
  static bool BuyItem(std::int32_t idx);
  // The item's buy button is enabled: its limit is not reached.
  [[nodiscard]] static bool CanPress(std::int32_t idx);
};

}  // namespace game

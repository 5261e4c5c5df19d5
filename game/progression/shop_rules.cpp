/*
 * Decides whether a shop item can be bought and carries out the purchase. BuyItem runs its checks
 * first, from the item's limit through arrow ownership and price to the wallet's readiness for
 * keys, and only then delivers and charges. Item state lives in IdleShopManager, arrows and toasts
 * in IdleManager, and balances in IdleResManager.
 */
#include "game/progression/shop_rules.h"

#include "engine/core/debug.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/grant_gate.h"
#include "game/progression/idle_shop_manager.h"

namespace game {
namespace {

// The arrow kind an arrow item unlocks, or NONE.
ArrowType ArrowOf(ShopType type) {
  // The arithmetic needs 箭矢2 to 箭矢7 to be consecutive and in the same order as the arrow kinds:
  // 箭矢2 gives arrow value 1, and each later item gives one more.
  const auto v = static_cast<std::int32_t>(type);
  if (v >= static_cast<std::int32_t>(ShopType::箭矢2) && v <= static_cast<std::int32_t>(ShopType::箭矢7)) {
    return static_cast<ArrowType>(v - static_cast<std::int32_t>(ShopType::箭矢2) + 1);
  }
  return ArrowType::NONE;
}

// The resource a key item grants, or None.
IdleResType KeyOf(ShopType type) {
  switch (type) {
    case ShopType::Key1: return IdleResType::Key1;
    case ShopType::Key2: return IdleResType::Key2;
    case ShopType::Key3: return IdleResType::Key3;
    default: return IdleResType::None;
  }
}

}  // namespace

bool ShopRules::CanPress(std::int32_t idx) {
  // An index without an item counts as not pressable, so callers need no range check of their own.
  const ShopConfigData* item = IdleShopManager::GetInstance().GetShopDataByIdx(idx);
  return item != nullptr && !item->IsLimitReached();
}

bool ShopRules::BuyItem(std::int32_t idx) {
  IdleShopManager& shop = IdleShopManager::GetInstance();
  ShopConfigData* item = shop.GetShopDataByIdx(idx);
  if (item == nullptr) {
    engine::Debug::LogError("BuyItem: no shop item " + std::to_string(idx));
    return false;
  }
  IdleManager& manager = IdleManager::GetInstance();
  if (item->IsLimitReached()) {
    manager.ShowMsg(kLimitReached, IdleColor::Red());
    return false;
  }
  const ArrowType arrow = ArrowOf(item->m_type);
  // NONE must be excluded first, because its value would otherwise be used as an arrow index.
  if (arrow != ArrowType::NONE && manager.GetArrowByIdx(static_cast<std::int32_t>(arrow)).IsUnlock) {
    manager.ShowMsg(kArrowOwned, IdleColor::Red());
    return false;
  }
  IdleResManager& wallet = IdleResManager::GetInstance();
  if (!wallet.HasEncough(item->m_moneyType, item->m_moneyNum)) {
    manager.ShowMsg(kNoMoney, IdleColor::Red());
    return false;
  }
  const IdleResType key = KeyOf(item->m_type);
  // This has to come before delivery and payment, or the player could pay for a key the wallet
  // does not take.
  if (key != IdleResType::None && !WalletAcceptsGrants(key)) return false;
  // Paying resource and price are read before BuyShopByIdx runs, so the charge is the one checked
  // above whatever delivery does to the item.
  const IdleResType payType = item->m_moneyType;
  const std::int32_t price = item->m_moneyNum;
  shop.BuyShopByIdx(item->m_id);
  wallet.SpendCostItem(payType, price);
  manager.ShowMsg(kBought, IdleColor::Red());
  return true;
}

}  // namespace game

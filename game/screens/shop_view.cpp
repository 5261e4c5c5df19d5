/*
 * Draws the shop's rows from the shop manager and hands presses to the shop rules. Rows and items
 * share one index: the button's callback captures it, BuyItem passes it to the rules, and
 * UpdateItem redraws the same row from the manager's current data.
 */
#include "game/screens/shop_view.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/idle_tools.h"
#include "game/progression/idle_shop_manager.h"
#include "game/progression/shop_rules.h"

namespace game::screens {
namespace {

// A price in the colour of its resource's figure in the top bar.
engine::ui::Color PriceColour(IdleResType type) {
  switch (type) {
    case IdleResType::Diamon: return engine::ui::Color::Bytes(189, 235, 255);
    case IdleResType::KillNum: return engine::ui::Color::Bytes(255, 180, 170);
    default: return engine::ui::Color::Bytes(255, 224, 138);
  }
}

}  // namespace

void ShopView::Awake() {
  // Has to precede the first fill, which works on the root and template held by m_rows.
  m_rows = RowList(Child(kRootPath), Child(kTemplatePath));
  UpdateAllShop();
}

void ShopView::UpdateAllShop() {
  m_rows.Fill(
      IdleShopManager::GetInstance().GetAllShopData().size(),
      [this](engine::GameObject& row, std::size_t i) {
        // Captures the index and not an item pointer, so each press looks its item up anew.
        Bind(row, "buyBtn", [this, i] { BuyItem(static_cast<std::int32_t>(i)); });
      },
      [this](engine::GameObject&, std::size_t i) { UpdateItem(static_cast<std::int32_t>(i)); });
}

void ShopView::UpdateItem(std::int32_t idx) {
  const ShopConfigData* item = IdleShopManager::GetInstance().GetShopDataByIdx(idx);
  engine::GameObject* row = m_rows.Row(static_cast<std::size_t>(idx));
  // An index without an item or without a row is skipped, so UpdateItem tolerates a list and rows
  // of different length.
  if (item == nullptr || row == nullptr) return;
  SetText(*row, "name", item->m_name);
  SetText(*row, "des", item->m_des);
  if (auto* icon = Widget<engine::ui::Image>(*row, "iconGm/icon")) icon->sprite = item->m_icon;
  SetText(*row, "needMoney/Text", std::to_string(item->m_moneyNum));
  if (auto* price = Widget<engine::ui::Text>(*row, "needMoney/Text")) price->color = PriceColour(item->m_moneyType);
  if (auto* price = Widget<engine::ui::Image>(*row, "needMoney"))
    price->sprite = IdleTools::GetIconByResType(item->m_moneyType);
  SetText(*row, "buyBtn/num", item->GetBuyNumText());
  if (auto* button = Widget<engine::ui::Button>(*row, "buyBtn")) button->interactable = ShopRules::CanPress(idx);
}

void ShopView::BuyItem(std::int32_t idx) {
  ShopRules::BuyItem(idx);
  // Redraws whatever the purchase did, so the count and the button's state follow the rules'
  // present answer.
  UpdateItem(idx);
}

}  // namespace game::screens

#pragma once
// ShopView: the shop panel. One row per item in list order (name, description, picture, price
// with the paying resource's icon, purchases "n/1" or "n/limit"); the buy button is disabled
// at the limit. A purchase goes through ShopRules::BuyItem and refreshes its row. Main thread.

#include <cstdint>

#include "engine/core/component.h"
#include "game/screens/row_list.h"
#include "game/screens/screen_panel.h"

namespace game::screens {

class ShopView : public engine::Behaviour<ShopView, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/shop_view";
  static constexpr const char* kRootPath = "m_root";
  static constexpr const char* kTemplatePath = "m_root/m_template";

  void Awake() override;

  // Every row (at creation and each time the panel opens).
  void UpdateAllShop();
  void UpdateItem(std::int32_t idx);
  // The row's button: buys item `idx`, then refreshes its row.
  void BuyItem(std::int32_t idx);

 protected:
  void OnShow() override { UpdateAllShop(); }

 private:
  RowList m_rows;
};

}  // namespace game::screens

/*
 * Loads the whole game, opens the shop and clicks buy buttons by row path, comparing the row texts
 * with the shop manager's items. An item's index in the manager is also its row number. The daily
 * limit is followed across a save and two reloads with a later network time.
 */
#include "game/screens/shop_view.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/core/idle_tools.h"
#include "game/progression/idle_shop_manager.h"
#include "screens_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;
using ShopViewTest = testing::ScreensTest;

// The first item of the shop with a daily limit of `limit`.
std::size_t DailyItem(std::int32_t limit) {
  // The index returned also names the item's row. When nothing matches, the failure is recorded
  // without stopping the test, and 0 is returned so that the caller still has an index.
  const auto& items = IdleShopManager::GetInstance().GetAllShopData();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].m_isOnlyOne && items[i].m_dayBuyNum == limit) return i;
  ADD_FAILURE() << "no item with a daily limit of " << limit;
  return 0;
}

TEST_F(ShopViewTest, RowsShowTheItemThePriceWithItsResourceAndThePurchases) {
  LoadGame();
  engine::GameObject& panel = Opened("shop");
  const auto& items = IdleShopManager::GetInstance().GetAllShopData();
  ASSERT_FALSE(items.empty());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(TextAt(panel, RowPath(ShopView::kRootPath, i, "name")), items[i].m_name);
    EXPECT_EQ(TextAt(panel, RowPath(ShopView::kRootPath, i, "des")), items[i].m_des);
    EXPECT_EQ(TextAt(panel, RowPath(ShopView::kRootPath, i, "needMoney/Text")), std::to_string(items[i].m_moneyNum));
    EXPECT_EQ(ui::FindWidget<ui::Image>(panel, RowPath(ShopView::kRootPath, i, "needMoney"))->sprite,
              IdleTools::GetIconByResType(items[i].m_moneyType));
    EXPECT_EQ(ui::FindWidget<ui::Image>(panel, RowPath(ShopView::kRootPath, i, "iconGm/icon"))->sprite,
              items[i].m_icon);
    // An item that can be bought only once shows a limit of 1, whatever its daily number says.
    EXPECT_EQ(TextAt(panel, RowPath(ShopView::kRootPath, i, "buyBtn/num")),
              "0/" + std::to_string(items[i].m_isOnlyOne ? 1 : items[i].m_dayBuyNum));
  }
}

TEST_F(ShopViewTest, ADailyLimitOfThreeBoughtThreeTimesStaysShutUntilANewDay) {
  LoadGame();
  const std::size_t i = DailyItem(3);
  // A reference to the manager's own entry, so the purchase count read after the clicks is the
  // current one.
  const ShopConfigData& item = IdleShopManager::GetInstance().GetAllShopData()[i];
  // All three resources are filled, because the item is found by its limit and may be priced in
  // any of them.
  game::testing::WalletState(wallet()).m_money = 1e12;
  game::testing::WalletState(wallet()).m_diamod = 1000000;
  game::testing::WalletState(wallet()).m_killNum = 1000000;
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(ui::Click(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn")), ui::UiResult::Done)
        << "purchase " << n;
    EXPECT_EQ(TextAt(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn/num")), std::to_string(n) + "/3");
  }
  EXPECT_EQ(item.m_buyNum, 3);
  EXPECT_EQ(ui::Click(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn")), ui::UiResult::NotInteractable);
  // Reloading replaces the world, so the purchases have to be on disk first. The storage folder
  // lasts until the end of the test.
  ASSERT_TRUE(manager().SaveByBin());

  // The base time of 1.7e9 is 22:13:20 UTC, so a minute more crosses no midnight, while 86400
  // seconds more is exactly one day later.
  LoadGame(kServerTime + 60.0);  // the same day
  EXPECT_EQ(TextAt(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn/num")), "3/3");
  EXPECT_EQ(ui::Click(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn")), ui::UiResult::NotInteractable);

  LoadGame(kServerTime + 86400.0);  // the next day
  EXPECT_EQ(TextAt(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn/num")), "0/3");
  EXPECT_EQ(ui::Click(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn")), ui::UiResult::Done);
}

TEST_F(ShopViewTest, ARefusedPurchaseLeavesTheRowAsItWas) {
  LoadGame();
  const std::size_t i = DailyItem(3);
  game::testing::WalletState(wallet()).m_money = 0;
  game::testing::WalletState(wallet()).m_diamod = 0;
  game::testing::WalletState(wallet()).m_killNum = 0;
  // Done says that the button took the press, not that the purchase went through; the refusal
  // shows in the toast and the unchanged count.
  ASSERT_EQ(ui::Click(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn")), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "货币不足!");
  EXPECT_EQ(TextAt(Opened("shop"), RowPath(ShopView::kRootPath, i, "buyBtn/num")), "0/3");
}

}  // namespace
}  // namespace game::screens

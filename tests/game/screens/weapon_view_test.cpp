/*
 * Opens the weapon panel in a loaded game and checks its rows against the weapon manager, whose
 * list order gives the row numbers. Prices are paid in kill points from the wallet. A level-up by
 * click repaints its row, while a level written directly needs UpdateItem.
 */
#include "game/screens/weapon_view.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/progression/idle_weapon_manager.h"
#include "screens_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;
using WeaponViewTest = testing::ScreensTest;

TEST_F(WeaponViewTest, OneRowPerWeaponInListOrder) {
  LoadGame();
  engine::GameObject& panel = Opened("weapons");
  const auto& weapons = IdleWeaponManager::GetInstance().GetAllWeaponData();
  ASSERT_FALSE(weapons.empty());
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    EXPECT_EQ(TextAt(panel, RowPath(WeaponView::kRootPath, i, "name")), weapons[i].m_name + "Lv.1");
    EXPECT_EQ(TextAt(panel, RowPath(WeaponView::kRootPath, i, "des")), weapons[i].GetDes());
    EXPECT_EQ(TextAt(panel, RowPath(WeaponView::kRootPath, i, "needMoney/num")),
              std::to_string(weapons[i].GetNeedNum()));
    EXPECT_EQ(TextAt(panel, RowPath(WeaponView::kRootPath, i, "unlockdes")), "");
    EXPECT_EQ(ui::FindWidget<ui::Image>(panel, RowPath(WeaponView::kRootPath, i, "IconGm/icon"))->sprite,
              weapons[i].m_icon);
  }
  // The row one past the last weapon must not exist, which rules out surplus rows.
  EXPECT_EQ(ui::FindPath(panel, RowPath(WeaponView::kRootPath, weapons.size(), "name")), nullptr);
}

TEST_F(WeaponViewTest, LevelUpSpendsKillPointsAndRefreshesItsRow) {
  LoadGame();
  engine::GameObject& panel = Opened("weapons");
  const WeaponConfigData& first = IdleWeaponManager::GetInstance().GetAllWeaponData()[0];
  // Copied before the click, because the price is asked for again at the new level further down.
  const std::int32_t price = first.GetNeedNum();
  // Exactly one level's price: the first click takes level 1 to 2 and leaves 0, so the second has
  // to be refused.
  game::testing::WalletState(wallet()).m_killNum = price;
  ASSERT_EQ(ui::Click(panel, RowPath(WeaponView::kRootPath, 0, "lvBtn")), ui::UiResult::Done);
  EXPECT_EQ(first.m_curLev, 2);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, 0);
  EXPECT_EQ(TextAt(panel, RowPath(WeaponView::kRootPath, 0, "name")), first.m_name + "Lv.2");
  EXPECT_EQ(TextAt(panel, RowPath(WeaponView::kRootPath, 0, "needMoney/num")), std::to_string(first.GetNeedNum()));

  ASSERT_EQ(ui::Click(panel, RowPath(WeaponView::kRootPath, 0, "lvBtn")), ui::UiResult::Done);  // no kill points left
  EXPECT_EQ(first.m_curLev, 2);
  EXPECT_EQ(LastToast(), "资源不足!");
}

TEST_F(WeaponViewTest, TopLevelDisablesTheButtonWithItsText) {
  LoadGame();
  WeaponConfigData& first = IdleWeaponManager::GetInstance().GetAllWeaponData()[0];
  // Set directly to skip paying for every level. The row does not notice this write, hence the
  // explicit update below.
  first.m_curLev = first.GetTopLev();
  auto& view = *Opened("weapons").GetComponent<WeaponView>();
  view.UpdateItem(0);
  EXPECT_EQ(TextAt(Opened("weapons"), RowPath(WeaponView::kRootPath, 0, "lvBtn/Text")), "最高级");
  EXPECT_EQ(ui::Click(Opened("weapons"), RowPath(WeaponView::kRootPath, 0, "lvBtn")), ui::UiResult::NotInteractable);
}

TEST_F(WeaponViewTest, KillPointsFollowEachFrameWhileOpen) {
  LoadGame();
  main().OpenPanel("weapons");
  // The largest 32-bit value must appear with all ten digits, not shortened. Nothing is bought or
  // reopened after the write, so the single frame has to bring it to the screen.
  game::testing::WalletState(wallet()).m_killNum = 2147483647;
  Frames(1);
  EXPECT_EQ(TextAt(Opened("weapons"), WeaponView::kKillNumPath), "2147483647");
}

}  // namespace
}  // namespace game::screens

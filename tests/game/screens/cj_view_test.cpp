/*
 * Checks the achievement rows against the achievement data behind them, which the tests reach by
 * index through an accessor and change in place. Claims are made by pressing a row's button, so a
 * test follows the way from the press to the new tier and the redrawn text. A row's index is also
 * its index in the data.
 */
#include "game/screens/cj_view.h"

#include <gtest/gtest.h>

#include "game/progression/idle_cj_manager.h"
#include "screens_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/progression/cj_manager_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;
using CjViewTest = testing::ScreensTest;

TEST_F(CjViewTest, RowsShowTheCounterAgainstTheTierAndItsReward) {
  LoadGame();
  IdleCjConfigData& cj = IdleCjManagerTestAccess::CjData(IdleCjManager::GetInstance())[0];
  // Set before the panel opens, so its first drawing already has to show 7 against the first
  // tier's need.
  cj.m_curValue = 7;
  main().OpenPanel("achievements");
  engine::GameObject& panel = Opened("achievements");
  EXPECT_EQ(TextAt(panel, RowPath(CjView::kRootPath, 0, "name")), cj.m_name);
  EXPECT_EQ(TextAt(panel, RowPath(CjView::kRootPath, 0, "des")),
            cj.m_des + "(7/" + std::to_string(cj.m_needValue[0]) + ")");
  EXPECT_EQ(TextAt(panel, RowPath(CjView::kRootPath, 0, "Button/Text")), cj.m_rewardDes[0]);
}

TEST_F(CjViewTest, AClaimPaysMovesToTheNextTierAndAnUnmetOneIsRefused) {
  LoadGame();
  IdleCjConfigData& cj = IdleCjManagerTestAccess::CjData(IdleCjManager::GetInstance())[0];
  main().OpenPanel("achievements");
  // The press still returns Done with the need unmet: the button works, and the refusal shows only
  // as a toast and a tier left at 0.
  ASSERT_EQ(ui::Click(Opened("achievements"), RowPath(CjView::kRootPath, 0, "Button")), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "条件未达成！");
  EXPECT_EQ(cj.m_curLv, 0);

  // Exactly the needed value is enough. The description is later compared with the counter as read
  // back, so the test doesn't assume what a claim leaves in it.
  cj.m_curValue = cj.m_needValue[0];
  ASSERT_EQ(ui::Click(Opened("achievements"), RowPath(CjView::kRootPath, 0, "Button")), ui::UiResult::Done);
  EXPECT_EQ(cj.m_curLv, 1);
  EXPECT_EQ(TextAt(Opened("achievements"), RowPath(CjView::kRootPath, 0, "Button/Text")), cj.m_rewardDes[1]);
  EXPECT_EQ(TextAt(Opened("achievements"), RowPath(CjView::kRootPath, 0, "des")),
            cj.m_des + "(" + std::to_string(cj.m_curValue) + "/" + std::to_string(cj.m_needValue[1]) + ")");
}

TEST_F(CjViewTest, AFinishedAchievementShowsItsTopAndIgnoresPresses) {
  LoadGame();
  IdleCjConfigData& cj = IdleCjManagerTestAccess::CjData(IdleCjManager::GetInstance())[1];
  // Finished means every taken flag set and the tier at its last value. The counter goes to the
  // largest 32-bit value, so an unmet need can't be why nothing is paid.
  cj.m_isGet.fill(true);
  cj.m_curLv = IdleCjConfigData::kLastLv;
  cj.m_curValue = 2147483647;
  const double gold = game::testing::WalletState(wallet()).m_money;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  main().OpenPanel("achievements");
  EXPECT_EQ(TextAt(Opened("achievements"), RowPath(CjView::kRootPath, 1, "Button/Text")), "已到最高级");
  EXPECT_EQ(TextAt(Opened("achievements"), RowPath(CjView::kRootPath, 1, "des")), "完成成就");
  EXPECT_NE(ui::Click(Opened("achievements"), RowPath(CjView::kRootPath, 1, "Button")), ui::UiResult::Done);
  // The press above never gets as far as Done, so Claim is called directly to show that it refuses
  // a finished achievement by itself.
  Opened("achievements").GetComponent<CjView>()->Claim(cj.m_id);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds);
  EXPECT_EQ(cj.m_curLv, IdleCjConfigData::kLastLv);
}

}  // namespace
}  // namespace game::screens

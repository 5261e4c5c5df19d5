/*
 * Claims the daily reward through the panel's two buttons and checks the wallet's diamonds and the
 * marks on the days. Both buttons draw on the same day's reward, so once the plain claim has paid,
 * the double one is refused.
 */
#include "game/screens/daily_ui.h"

#include <gtest/gtest.h>

#include "game/progression/idle_cj_manager.h"
#include "screens_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;
using DailyUITest = testing::ScreensTest;

// Reads the day's own switch on its hasGm child, whatever the state of its parents. Days count
// from 0.
bool Claimed(const DailyUI& view, int day) { return ui::FindPath(*view.Day(day), "hasGm")->activeSelf(); }

TEST_F(DailyUITest, AClaimMarksTodayAndASecondOneIsRefused) {
  LoadGame();
  main().OpenPanel("daily");
  const DailyUI& view = *Opened("daily").GetComponent<DailyUI>();
  for (int day = 0; day < IdleCjManager::kDailyDays; ++day) EXPECT_FALSE(Claimed(view, day));
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;

  ASSERT_EQ(ui::Click(Opened("daily"), DailyUI::kClaimPath), ui::UiResult::Done);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 600);
  EXPECT_TRUE(Claimed(view, 0));
  EXPECT_FALSE(Claimed(view, 1));

  // The other button is refused as well: the balance stays at plus 600 and doesn't go on to plus
  // 1800.
  ASSERT_EQ(ui::Click(Opened("daily"), DailyUI::kDoublePath), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), IdleCjManager::kDailyTaken);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 600);
}

TEST_F(DailyUITest, TheDoubleClaimPaysTwiceAfterTheAd) {
  LoadGame();
  main().OpenPanel("daily");
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  ASSERT_EQ(ui::Click(Opened("daily"), DailyUI::kDoublePath), ui::UiResult::Done);  // the ad finishes at once
  Frames(1);
  // Twice the 600 that the plain claim pays for the same first day.
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 1200);
  EXPECT_TRUE(Claimed(*Opened("daily").GetComponent<DailyUI>(), 0));
}

}  // namespace
}  // namespace game::screens

/*
 * Loads a save some time after it was written and checks the panel that offers the earnings for
 * the time away. AwayFor makes the gap; a test then reads the panel's lines, presses the plain or
 * the ad claim, and compares wallet and pets with their values just before. The panel closes once
 * a claim has paid. A claim that can't pay leaves it open and the gold unchanged.
 */
#include "game/screens/offline_view.h"

#include <gtest/gtest.h>

#include "game/progression/idle_pet_manager.h"
#include "engine/ui/ui_system.h"
#include "screens_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;
// One suite for OfflineView: a save loaded some minutes after it was written.
class OfflineViewTest : public testing::ScreensTest {
 protected:
  // A save written at stage `stage`, loaded `minutes` later.
  void AwayFor(double minutes, std::int32_t stage = 1) {
    // The first load gives a game to save, and the second reads that save with the clock moved on:
    // 11.5 minutes are 690 seconds. The stage must be set before saving, since the second load
    // takes it from the save.
    LoadGame();
    IdleManagerTestAccess::GqId(manager()) = stage;
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the test that called it.
    ASSERT_TRUE(manager().SaveByBin());
    LoadGame(kServerTime + minutes * 60.0);
  }
  [[nodiscard]] engine::GameObject& Panel() const { return Opened("offline"); }
  [[nodiscard]] bool Shown() const { return PanelNamed("offline").IsShown(); }
  [[nodiscard]] static std::size_t Pets() { return IdlePetManager::GetInstance().GetAllPets().size(); }
};

TEST_F(OfflineViewTest, NineMinutesAwayShowsNoPanel) {
  // Nine minutes fall short of what the panel needs, while the 11.5 of the next test are enough.
  AwayFor(9.0);
  EXPECT_FALSE(Shown());
}

TEST_F(OfflineViewTest, ElevenMinutesAtStageOneShowsTheFourLinesAndThePlainClaimPaysThem) {
  // The expected lines fit 11 whole minutes with the half dropped: 11 * 6 = 66 gold and kills, and
  // 11 * 1.5 = 16.5, cut to 16 diamonds.
  AwayFor(11.5);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(TextAt(Panel(), OfflineView::kMoneyPath), "66");
  EXPECT_EQ(TextAt(Panel(), OfflineView::kDialmondsPath), "16");
  EXPECT_EQ(TextAt(Panel(), OfflineView::kPetPath), "宠物数量:1");
  EXPECT_EQ(TextAt(Panel(), OfflineView::kArrowPath), "杀敌数量:66");
  // Taken after the load and before the claim, so the differences below are what the claim itself
  // adds.
  const double gold = game::testing::WalletState(wallet()).m_money;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod,
                     kills = game::testing::WalletState(wallet()).m_killNum;
  const std::size_t pets = Pets();

  // Modal: a press elsewhere on the screen reaches nothing under it.
  auto& ui = engine::World::Current().Service<engine::ui::UiSystem>();
  // Widgets get their places from the layout, so it has to run before a point on the screen is
  // tested.
  ui.Layout();
  EXPECT_EQ(ui.HitTest({360, 50}), ui::FindPath(PanelNamed("offline").frame(), ScreenPanel::kBackdropPath));

  ASSERT_EQ(ui::Click(Panel(), OfflineView::kClaimPath), ui::UiResult::Done);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold + 66);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 16);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_killNum, kills + 66);
  EXPECT_EQ(Pets(), pets + 1);
}

TEST_F(OfflineViewTest, TheAdClaimPaysTenTimesWithTheGoldCapped) {
  AwayFor(600.0, 4000);  // counted as 240 minutes
  ASSERT_TRUE(Shown());
  EXPECT_EQ(TextAt(Panel(), OfflineView::kMoneyPath), "364294080");
  // 24 pets in 240 minutes are one for every ten; without the limit, 600 minutes would give 60.
  EXPECT_EQ(TextAt(Panel(), OfflineView::kPetPath), "宠物数量:24");
  const double gold = game::testing::WalletState(wallet()).m_money;
  const std::int32_t diamonds = game::testing::WalletState(wallet()).m_diamod;
  const std::size_t pets = Pets();

  ASSERT_EQ(ui::Click(Panel(), OfflineView::kAdClaimPath), ui::UiResult::Done);  // the ad finishes at once
  Frames(1);
  EXPECT_FALSE(Shown());
  // Ten times 364294080 is 3642940800, above the largest 32-bit value, so the gold stops at
  // 2147483647.
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold + 2147483647.0);
  // The diamonds stay far below that limit and get the full ten times: 240 * 1.5 = 360, so 3600.
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, diamonds + 3600);
  EXPECT_GE(Pets(), pets);  // 120 new pets, some broken down automatically
}

TEST_F(OfflineViewTest, AnAdClosedEarlyPaysNothingAndLeavesThePanelOpen) {
  AwayFor(11.5);
  // The provider that ends its ad early is put in after loading, in time for the claim. The frames
  // run before and after the press give the ad its turns.
  auto ads = std::make_shared<platform::StandInAdProvider>(platform::StandInAdProvider::Options{0.0f, 0.0f});
  ads->SetShowOutcome(platform::StandInAdProvider::ShowOutcome::CloseEarly);
  UseAds(ads);
  Frames(2);
  const double gold = game::testing::WalletState(wallet()).m_money;
  ASSERT_EQ(ui::Click(Panel(), OfflineView::kAdClaimPath), ui::UiResult::Done);
  Frames(2);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold);
  // The plain claim must still work after the failed ad, and it pays the single 66.
  ASSERT_EQ(ui::Click(Panel(), OfflineView::kClaimPath), ui::UiResult::Done);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold + 66);
}

TEST_F(OfflineViewTest, WithoutNetworkTimeTheClaimWaitsAndThePanelStays) {
  AwayFor(11.5);
  // Taken away after loading, so the panel is already up when the claim finds no network time.
  TimerCheckManager::GetInstance().m_isGetServer = false;
  const double gold = game::testing::WalletState(wallet()).m_money;
  ASSERT_EQ(ui::Click(Panel(), OfflineView::kClaimPath), ui::UiResult::Done);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(game::testing::WalletState(wallet()).m_money, gold);
}

}  // namespace
}  // namespace game::screens

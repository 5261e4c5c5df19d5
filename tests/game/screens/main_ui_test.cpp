/*
 * Covers the main screen's top bar, stage line, boosts, menu, arrow slider, drawer and sound
 * button, along with the boost durations and the ad and review buttons. The tests set wallet and
 * manager state by hand, then call Refresh or run a frame, so that the texts are written again
 * before they are read. Button presses go by child path from the root, and their effects are read
 * from the managers, the panels or the toasts. The three suite names stand for one fixture, and
 * each test loads its own game.
 */
#include "game/screens/main_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "game/core/idle_gq_manager.h"
#include "game/vocabulary/number_format.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/idle_pet_manager.h"
#include "game/screens/buff_view.h"
#include "game/screens/watch_ui.h"
#include "screens_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/core/gq_manager_access.h"
#include "tests/game/progression/cj_manager_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;
using MainUITest = testing::ScreensTest;
using BuffViewTest = testing::ScreensTest;
using WatchUITest = testing::ScreensTest;

TEST_F(MainUITest, TopBarShowsGoldAndDiamondsInTheGamesNumberFormat) {
  LoadGame();
  const struct {
    double gold;
    std::int32_t diamonds;
  } cases[] = {{1234.5, 1300}, {1.5e15, 2147483647}, {0.0, 0}};
  // The cases are a fraction, large amounts with the diamonds at the 32-bit limit, and zero. Gold
  // goes through FormatNumber, while diamonds appear as plain digits.
  for (const auto& c : cases) {
    game::testing::WalletState(wallet()).m_money = c.gold;
    game::testing::WalletState(wallet()).m_diamod = c.diamonds;
    main().Refresh();
    EXPECT_EQ(TextAt(MainUI::kMoneyPath), FormatNumber(c.gold));
    EXPECT_EQ(TextAt(MainUI::kDiamondPath), std::to_string(c.diamonds));
  }
}

TEST_F(MainUITest, StageLineTimerAndChallengeTextFollowTheStageState) {
  LoadGame();
  IdleGqManager* field = IdleGqManager::Find();
  ASSERT_NE(field, nullptr);
  // Stage 37 and tower floor 12 differ, so the stage line shows which of the two it was built
  // from.
  IdleManagerTestAccess::GqId(manager()) = 37;
  IdleGqManagerTestAccess::MaxTalv(*field) = 12;
  // With 4.5 on the timer the line reads 25s, so it shows the time left and not the time gone, and
  // in whole seconds.
  IdleGqManagerTestAccess::ChalegeTimer(*field) = 4.5f;
  const struct {
    GqState state;
    const char* stage;
    const char* timer;
    const char* challenge;
  } cases[] = {
      {GqState::Idle, "第37/4000关", "", "挑战"},           {GqState::Challge, "第37关", "剩余25s", "自动挑战中"},
      {GqState::QianTA, "千层塔:12", "剩余25s", "挑战"},    {GqState::PetGq, "宠物森林挑战中", "剩余25s", "挑战"},
      {GqState::None, "宠物森林挑战中", "剩余25s", "挑战"},  // other states leave both lines
  };
  // The order of the cases matters: None comes straight after PetGq and must still show the lines
  // PetGq wrote. Put after Idle it would have to show Idle's instead. The state's number is
  // printed when a check fails.
  for (const auto& c : cases) {
    IdleGqManagerTestAccess::State(*field) = c.state;
    main().Refresh();
    EXPECT_EQ(TextAt(MainUI::kStagePath), c.stage) << static_cast<int>(c.state);
    EXPECT_EQ(TextAt(MainUI::kTimerPath), c.timer) << static_cast<int>(c.state);
    EXPECT_EQ(TextAt(MainUI::kChallengeTextPath), c.challenge) << static_cast<int>(c.state);
  }
}

TEST_F(MainUITest, ChallengeButtonStartsAWave) {
  LoadGame();
  ASSERT_EQ(ui::Click(Root(), MainUI::kChallengePath), ui::UiResult::Done);
  EXPECT_EQ(IdleGqManager::Find()->GetState(), GqState::Challge);
}

TEST_F(MainUITest, BoostTimersShowWholeSecondsLeftOnlyWhileOn) {
  LoadGame();
  main().Refresh();
  // Each boost keeps its countdown at the same child path below its own button, so the full path
  // is joined from the two.
  for (const char* boost : {MainUI::kSpeedPath, MainUI::kDamagePath, MainUI::kMoneyBoostPath})
    EXPECT_EQ(TextAt(std::string(boost) + MainUI::kBoostLeft), "") << boost;

  ASSERT_EQ(ui::Click(Root(), MainUI::kDamagePath), ui::UiResult::Done);  // the ad finishes at once
  // Checked before the timer is set, because a countdown shows only while its boost is on.
  ASSERT_TRUE(game::testing::WalletState(wallet()).m_isDoubleDamage);
  // 1199.7 has to read 1199: the fraction is dropped, where rounding would give 1200.
  game::testing::WalletState(wallet()).m_doubleDamageTimer = 1199.7;
  main().Refresh();
  EXPECT_EQ(TextAt(std::string(MainUI::kDamagePath) + MainUI::kBoostLeft), "1199");
  EXPECT_EQ(TextAt(std::string(MainUI::kSpeedPath) + MainUI::kBoostLeft), "");
}

TEST_F(MainUITest, PetPanelOpensFromStageTen) {
  LoadGame();
  // Stage 9 is the last one below the gate at 10. The weapons panel is up first, so a refused
  // press can be seen to leave it there.
  IdleManagerTestAccess::GqId(manager()) = 9;
  Opened("weapons");
  ASSERT_EQ(ui::Click(Root(), MainUI::MenuButtonPath("pets")), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), MainUI::kPetGateText);
  EXPECT_TRUE(PanelNamed("weapons").IsShown());  // nothing changes
  EXPECT_EQ(manager().RecentMessages().back().color, IdleColor::Red());
  ScreenPanel& pets = PanelNamed("pets");
  EXPECT_FALSE(pets.IsShown());
  // Cleared so that the empty check at the end speaks only of the second press, which must raise
  // no message.
  manager().ClearMessages();
  IdleManagerTestAccess::GqId(manager()) = 10;
  ASSERT_EQ(ui::Click(Root(), MainUI::MenuButtonPath("pets")), ui::UiResult::Done);
  EXPECT_TRUE(pets.IsShown());
  EXPECT_TRUE(manager().RecentMessages().empty());
}

TEST_F(MainUITest, MenuButtonsOpenOnePanelAtATime) {
  LoadGame();
  const char* names[] = {"weapons", "shop", "achievements", "daily", "challenges"};
  for (const char* name : names) {
    ASSERT_EQ(ui::Click(Root(), MainUI::MenuButtonPath(name)), ui::UiResult::Done) << name;
    // This compares pointers, not text. It works because both loops walk the same array; a name
    // taken from elsewhere would need a string comparison.
    for (const char* other : names) EXPECT_EQ(PanelNamed(other).IsShown(), other == name) << "after " << name;
  }
  // The loop ended with challenges open, so its close button is the one to press. An unknown name
  // makes OpenPanel return false.
  ASSERT_EQ(ui::Click(PanelNamed("challenges").frame(), ScreenPanel::kClosePath), ui::UiResult::Done);
  EXPECT_FALSE(PanelNamed("challenges").IsShown());
  EXPECT_FALSE(main().OpenPanel("no such panel"));
}

TEST_F(MainUITest, SliderSetsTheWholeAngleBetweenArrows) {
  LoadGame();
  EXPECT_EQ(ui::FindWidget<ui::Slider>(Root(), MainUI::kSliderPath)->value(), 10.0f);
  // 17.9 becomes 17, cut and not rounded. The handler is called directly here; moving the slider
  // afterwards shows that it leads to the same setting.
  main().ValueChange(17.9f);
  EXPECT_EQ(manager().GetArrowRotate(), 17.0f);
  ASSERT_EQ(ui::SetSlider(Root(), MainUI::kSliderPath, 4.0f), ui::UiResult::Done);
  EXPECT_EQ(manager().GetArrowRotate(), 4.0f);
}

TEST_F(MainUITest, MoveButtonTogglesTheDrawerBetweenItsTwoHeights) {
  LoadGame();
  engine::Transform& drawer = main().m_Gm->transform();
  // Kept for the end of the test, since the drawer may change its height but not its sideways
  // position.
  const float x = drawer.localPosition().x;
  EXPECT_TRUE(main().isTop);
  ASSERT_EQ(ui::Click(Root(), MainUI::kMovePath), ui::UiResult::Done);
  EXPECT_EQ(drawer.localPosition().y, MainUI::kDrawerDown);
  EXPECT_FALSE(main().isTop);
  ASSERT_EQ(ui::Click(Root(), MainUI::kMovePath), ui::UiResult::Done);
  EXPECT_EQ(drawer.localPosition().y, MainUI::kDrawerTop);
  EXPECT_EQ(drawer.localPosition().x, x);
  EXPECT_TRUE(main().isTop);
}

TEST_F(MainUITest, SoundButtonTogglesTheMusicAndItsText) {
  LoadGame();
  // The text names what the next press will do, not the present state: it offers to turn the sound
  // off while the volume is 1 and on while it is 0. The volume changes with the press, and the
  // text is read after a Refresh.
  main().Refresh();
  EXPECT_EQ(TextAt(MainUI::kAudioTextPath), "关闭音效");
  ASSERT_EQ(ui::Click(Root(), MainUI::kAudioPath), ui::UiResult::Done);
  EXPECT_EQ(main().audioSource->volume(), 0.0f);
  main().Refresh();
  EXPECT_EQ(TextAt(MainUI::kAudioTextPath), "打开音效");
  ASSERT_EQ(ui::Click(Root(), MainUI::kAudioPath), ui::UiResult::Done);
  EXPECT_EQ(main().audioSource->volume(), 1.0f);
  main().Refresh();
  EXPECT_EQ(TextAt(MainUI::kAudioTextPath), "关闭音效");
}

TEST_F(BuffViewTest, DurationsAreTwentyMinutesPlusThePurchases) {
  LoadGame();
  // Each purchase adds one minute to the basic 20: 3 give 23 and 100 give 120. Damage is left
  // untouched to show the plain 20.
  game::testing::WalletState(wallet()).m_doubleSpeedNum = 3;
  game::testing::WalletState(wallet()).m_doubleMoneyNum = 100;
  Frames(1);
  EXPECT_EQ(TextAt(BuffView::kSpeedPath), "当前持续时间:23分钟");
  EXPECT_EQ(TextAt(BuffView::kDamagePath), "当前持续时间:20分钟");
  EXPECT_EQ(TextAt(BuffView::kMoneyPath), "当前持续时间:120分钟");
}

TEST_F(WatchUITest, DiamondAdShowsTodaysCountTheNextRewardAndTheCooldown) {
  LoadGame();
  Frames(1);
  EXPECT_EQ(TextAt(WatchUI::kCurAwardPath), "0/10");
  // The amount is taken from the wallet, so the check holds whatever reward a new game starts
  // with.
  EXPECT_EQ(TextAt(WatchUI::kCurNumPath), "X" + std::to_string(game::testing::WalletState(wallet()).m_curDiamonds));
  EXPECT_EQ(TextAt(WatchUI::kTimerPath), "");
  ASSERT_EQ(ui::Click(Root(), WatchUI::kAdPath), ui::UiResult::Done);
  Frames(1);
  EXPECT_EQ(TextAt(WatchUI::kCurAwardPath), "1/10");
  EXPECT_EQ(TextAt(WatchUI::kTimerPath), "广告CD:119S");
}

TEST_F(WatchUITest, ReviewButtonShowsFromStage100AndPaysOnce) {
  LoadGame();
  EXPECT_FALSE(ui::FindPath(Root(), WatchUI::kStarPath)->activeSelf());  // stage 1
  IdleManagerTestAccess::GqId(manager()) = 100;
  // The button is looked at after a save and a new load at stage 100, not straight after the stage
  // is set.
  ASSERT_TRUE(manager().SaveByBin());
  LoadGame();
  ASSERT_TRUE(ui::FindPath(Root(), WatchUI::kStarPath)->activeSelf());
  const std::size_t pets = IdlePetManager::GetInstance().GetAllPets().size();

  ASSERT_EQ(ui::Click(Root(), WatchUI::kStarPath), ui::UiResult::Done);
  EXPECT_EQ(IdlePetManager::GetInstance().GetAllPets().size(), pets + 1);
  EXPECT_TRUE(IdleCjManagerTestAccess::IsPingLun(IdleCjManager::GetInstance()));
  // The one payment hides the button, so a press is answered with Inactive. OpenStorePage is then
  // called directly to show that it doesn't pay a second pet even without the button in the way.
  EXPECT_EQ(ui::Click(Root(), WatchUI::kStarPath), ui::UiResult::Inactive);
  Root().GetComponent<WatchUI>()->OpenStorePage();
  EXPECT_EQ(IdlePetManager::GetInstance().GetAllPets().size(), pets + 1);

  // Saved at once: the next start keeps the button hidden.
  LoadGame();
  EXPECT_FALSE(ui::FindPath(Root(), WatchUI::kStarPath)->activeSelf());
}

}  // namespace
}  // namespace game::screens

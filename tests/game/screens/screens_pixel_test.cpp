// The main screen and each of its side panels drawn offscreen through the SDL backend's
// painter: its Chinese text leaves glyphs on the pixels, and with the largest figures the game
// can hold no one-line text runs past its box.

#include <gtest/gtest.h>

#include <string>

#include "game/core/idle_gq_manager.h"
#include "screen_picture.h"
#include "screens_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/core/gq_manager_access.h"

namespace game::screens {
namespace {

// One case of the suite. The path starts at the root of the named panel, or at the main screen's
// root when the panel is empty.
struct ScreenText {
  const char* panel;  // empty: the main screen
  const char* path;   // a Chinese text of that screen
};

class ScreensPixelTest : public testing::ScreensTest, public ::testing::WithParamInterface<ScreenText> {
 protected:
  // Needs LoadGame first, since both branches go through the main screen found there. A panel that
  // is not open yet is opened.
  engine::GameObject& Screen() { return *GetParam().panel == '\0' ? Root() : Opened(GetParam().panel); }
  testing::ScreenPicture picture;
};

TEST_P(ScreensPixelTest, DrawsItsChineseText) {
  ASSERT_TRUE(picture.HasFont());
  LoadGame();
  engine::GameObject& root = Screen();
  Frames(1);
  auto* text = engine::ui::FindWidget<engine::ui::Text>(root, GetParam().path);
  ASSERT_NE(text, nullptr) << GetParam().path;
  ASSERT_FALSE(text->text.empty());
  // Read from the widget itself, so a change of the text's colour in the layout does not break the
  // pixel count.
  const engine::ui::Color colour = text->color;
  const int r = colour.R8(), g = colour.G8(), b = colour.B8();
  picture.Draw(std::string("screen_") + (*GetParam().panel ? GetParam().panel : "main"));
  const int inked = picture.CountNear(text->gameObject(), r, g, b);
  const std::string shown = text->text;
  // The second drawing without the text measures the background in the same colour. If 900 pixels
  // match with the text and 300 without it, 600 are glyphs. The wording was copied first for the
  // failure message.
  text->text.clear();
  picture.Draw("blank");
  EXPECT_GT(inked - picture.CountNear(text->gameObject(), r, g, b), 100)
      << "\"" << shown << "\" at " << GetParam().path;
}

TEST_P(ScreensPixelTest, TheLargestFiguresStayInsideTheirBoxes) {
  ASSERT_TRUE(picture.HasFont());
  LoadGame();
  // Written after LoadGame, which builds a new world, and before Screen(), so that a panel already
  // opens with these figures.
  IdleResManager::Holdings& held = game::testing::WalletState(wallet());
  held.m_money = 1.23456789012346e15;
  for (std::int32_t* v : {&held.m_diamod, &held.m_killNum, &held.m_keyA, &held.m_keyB}) *v = 2147483647;
  held.m_isSpeed = held.m_isDoubleDamage = held.m_isDoubleMoney = true;
  // 7199 seconds is 1:59:59, one second short of two hours, so hours, minutes and seconds are all
  // in play.
  held.m_speedTimer = held.m_doubleDamageTimer = held.m_doubleMoneyTimer = 7199.0;
  held.m_doubleSpeedNum = held.m_doubleDamageNum = held.m_doubleMoneyNum = 100;
  held.m_watchVideoNum = 10;
  held.m_curDiamonds = 3000;
  held.m_watchTimer = 119.5f;
  IdleManagerTestAccess::GqId(manager()) = 4000;
  IdleManagerTestAccess::Minutes(manager()) = 240;
  IdleGqManagerTestAccess::MaxTalv(*IdleGqManager::Find()) = 100;
  engine::GameObject& root = Screen();
  Frames(1);
  picture.Draw(std::string("largest_") + (*GetParam().panel ? GetParam().panel : "main"));
  EXPECT_EQ(picture.Overflowing(root), std::vector<std::string>{});
}

// Seven screens run through both tests, which makes fourteen. The path matters to the first test
// alone; the second walks the whole screen.
INSTANTIATE_TEST_SUITE_P(Screens, ScreensPixelTest,
                         ::testing::Values(ScreenText{"", MainUI::kStagePath}, ScreenText{"weapons", "m_root/0/name"},
                                           ScreenText{"shop", "m_root/0/name"},
                                           ScreenText{"achievements", "m_root/0/name"},
                                           ScreenText{"daily", "m_root/第1天/天"},
                                           ScreenText{"challenges", "m_Views/千层塔/m_TaMax"},
                                           ScreenText{"offline", "奖励/m_pet"}),
                         [](const ::testing::TestParamInfo<ScreenText>& info) {
                           // GoogleTest does not accept an empty test name, so the main screen's
                           // empty panel gets a name of its own.
                           return std::string(*info.param.panel ? info.param.panel : "main");
                         });

}  // namespace
}  // namespace game::screens

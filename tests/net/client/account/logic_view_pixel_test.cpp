// The account panel drawn offscreen through the SDL backend's painter, in both of its views:
// the Chinese texts leave glyphs on the pixels and no one-line text runs past its box. With
// IDLE_SCREENSHOT_DIR set the pictures are kept (account_login.png, account_logged_in.png).

#include <gtest/gtest.h>

#include "account_panel_fixture.h"
#include "tests/game/screens/screen_picture.h"
#include "tests/net/client/udp_peer.h"

namespace net::account {
namespace {

using LogicViewPixelTest = testing::AccountPanelTest;

TEST_F(LogicViewPixelTest, BothViewsShowTheirTextsInsideTheirBoxes) {
  game::screens::testing::ScreenPicture picture;
  ASSERT_TRUE(picture.HasFont());
  LoadWithServer(test::FreeUdpPort());
  const struct {
    bool loggedIn;
    const char* name;
    const char* text;  // a Chinese text of that view
  } views[] = {{false, "account_login", "m_willlogicGm/登录/Text"},
               {true, "account_logged_in", "m_haslogicGm/上传存档/Text"}};
  for (const auto& v : views) {
    view().m_isLogic = v.loggedIn;
    view().RefreshLogicView();
    Frames(1);
    auto* text = engine::ui::FindWidget<engine::ui::Text>(Panel(), v.text);
    ASSERT_NE(text, nullptr) << v.text;
    picture.Draw(v.name);
    const engine::ui::Color c = text->color;
    const int inked = picture.CountNear(text->gameObject(), c.R8(), c.G8(), c.B8());
    EXPECT_GT(inked, 100) << v.text;
    EXPECT_EQ(picture.Overflowing(Panel()), std::vector<std::string>{}) << v.name;
  }
}

}  // namespace
}  // namespace net::account

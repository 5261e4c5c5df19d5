#include "game/screens/arrow/arrow_view.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/progression/arrow_fw_rules.h"
#include "game/progression/arrow_qh_rules.h"
#include "game/progression/idle_fw_manager.h"
#include "game/screens/main_ui.h"
#include "tests/game/screens/panel_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;

class ArrowViewTest : public testing::PanelTest<ArrowView> {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Open("arrows");
  }
  static IdleArrowData& Arrow(int id) { return manager().GetArrowByIdx(id); }
  static std::string ArrowRow(int id) { return "arrowList/" + std::to_string(id); }
};

TEST_F(ArrowViewTest, OpensFromTheMainScreensMenu) {
  view().Hide();
  ASSERT_FALSE(view().IsShown());
  ASSERT_EQ(ui::Click(Root(), MainUI::MenuButtonPath("arrows")), ui::UiResult::Done);
  EXPECT_TRUE(view().IsShown());
}

TEST_F(ArrowViewTest, ListShowsEveryKindWithItsLockAndCoolDown) {
  for (int id = 0; id < IdleConfig::ArrowTypesCount; ++id) {
    EXPECT_EQ(Text(ArrowRow(id) + "/name"), Arrow(id).m_name);
    EXPECT_EQ(Shown(ArrowRow(id) + "/lockFlag"), !Arrow(id).IsUnlock) << id;
    EXPECT_EQ(Text(ArrowRow(id) + "/cdTxt"), Arrow(id).GetCdStr() + "s");
  }
  ASSERT_FALSE(Arrow(0).IsCanUse);
  auto* mask = ui::FindWidget<ui::Image>(Panel(), ArrowRow(0) + "/cdMask");
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(mask->fillAmount, Arrow(0).GetCDValue());
  Arrow(0).IsCanUse = true;
  Frames(1);
  EXPECT_FALSE(Shown(ArrowRow(0) + "/cdMask"));
}

TEST_F(ArrowViewTest, BasicPartShowsTheCostTableAndGatesTheLevelUp) {
  const ArrowConfigData spend = manager().GetSpendData(0, Arrow(0).Lev);
  EXPECT_EQ(Text("basic/nameTxt"), Arrow(0).m_name);
  EXPECT_EQ(Text("basic/lvTxt"), std::to_string(Arrow(0).Lev));
  EXPECT_EQ(Text("basic/atkTxt"), std::to_string(spend.m_atk));
  EXPECT_EQ(Text("basic/upgradeBtn/costTxt"), std::to_string(spend.m_num));
  game::testing::WalletState(wallet()).m_money = 0;
  Frames(1);
  EXPECT_EQ(Press("basic/upgradeBtn"), ui::UiResult::NotInteractable);
  game::testing::WalletState(wallet()).m_money = 1e9;
  Frames(1);
  EXPECT_EQ(Press("basic/upgradeBtn"), ui::UiResult::Done);
  EXPECT_EQ(Arrow(0).Lev, 2);
  // A locked kind is refused even when the price is there.
  ASSERT_FALSE(Arrow(1).IsUnlock);
  ASSERT_EQ(Press(ArrowRow(1) + "/btn"), ui::UiResult::Done);
  Frames(1);
  EXPECT_EQ(Press("basic/upgradeBtn"), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), BasicInfo::kLockedText);
  EXPECT_EQ(Arrow(1).Lev, 1);
}

TEST_F(ArrowViewTest, LockedArrowsAttributesTabShowsOnlyItsUnlockDescription) {
  EXPECT_TRUE(Shown("属性页/解锁"));
  EXPECT_EQ(Text("属性页/解锁/攻击力/Text"), std::to_string(Arrow(0).GetRealAtk(0)));
  EXPECT_EQ(Text("属性页/解锁/暴击率/Text"), std::to_string(Arrow(0).GetRealBj()) + "%");
  ASSERT_EQ(Press(ArrowRow(1) + "/btn"), ui::UiResult::Done);
  EXPECT_FALSE(Shown("属性页/解锁"));
  EXPECT_TRUE(Shown("属性页/未解锁"));
  EXPECT_EQ(Text("属性页/未解锁/Text"), Arrow(1).unlockDes);
}

TEST_F(ArrowViewTest, GatedTabsBelowTheirLevelAreRefusedAndTheTabStays) {
  const struct {
    int tab;
    std::int32_t level;
    const char* refusal;
  } cases[] = {{ArrowView::kFwTab, ArrowFwRules::kFwTabLevel, ArrowFwRules::kFwTabLocked},
               {ArrowView::kQhTab, ArrowQhRules::kQhTabLevel, ArrowQhRules::kQhTabLocked}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    ASSERT_EQ(Press("tabs/1"), ui::UiResult::Done);
    Arrow(0).Lev = c.level - 1;
    manager().ClearMessages();
    ASSERT_EQ(Press("tabs/" + std::to_string(c.tab)), ui::UiResult::Done);
    EXPECT_EQ(LastToast(), c.refusal);
    EXPECT_EQ(view().shownTab(), 1);
    EXPECT_TRUE(Shown("advance"));
    EXPECT_FALSE(Shown(ArrowView::kTabs[static_cast<std::size_t>(c.tab)]));
    Arrow(0).Lev = c.level;
    ASSERT_EQ(Press("tabs/" + std::to_string(c.tab)), ui::UiResult::Done);
    EXPECT_EQ(view().shownTab(), c.tab);
    EXPECT_TRUE(Shown(ArrowView::kTabs[static_cast<std::size_t>(c.tab)]));
    EXPECT_FALSE(Shown("advance"));
  }
}

TEST_F(ArrowViewTest, BuffRowsShowOpenSlotsAndTheRerollPrices) {
  ASSERT_EQ(Press("tabs/1"), ui::UiResult::Done);
  Frames(1);
  EXPECT_EQ(Text("advance/0/desc"), Arrow(0).GetBuff()[0].GetDes());
  EXPECT_EQ(Text("advance/1/desc"), AttrItem::kClosedText);  // slot 1 opens at level 20
  EXPECT_EQ(Press("advance/1/lockBtn"), ui::UiResult::NotInteractable);
  EXPECT_EQ(Text("advance/forgeOneBtn/costTxt"), "25");
  EXPECT_EQ(Text("advance/forgeAllBtn/costTxt"), "25");
  game::testing::WalletState(wallet()).m_diamod = 1000;
  Frames(1);
  const int before = game::testing::WalletState(wallet()).m_diamod;
  EXPECT_EQ(Press("advance/forgeAllBtn"), ui::UiResult::Done);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, before - 25);
}

TEST_F(ArrowViewTest, RerollLockIsReleasedOnChangingArrows) {
  ASSERT_EQ(Press("tabs/1"), ui::UiResult::Done);
  Frames(1);
  ASSERT_EQ(Press("advance/0/lockBtn"), ui::UiResult::Done);
  Frames(1);
  EXPECT_TRUE(Arrow(0).IsResetLocked(0));
  auto* icon = ui::FindWidget<ui::Image>(Panel(), "advance/0/lockBtn");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->sprite, "Icon/equip_attr_lock");
  EXPECT_EQ(Text("advance/forgeOneBtn/costTxt"), "60");
  ASSERT_EQ(Press(ArrowRow(2) + "/btn"), ui::UiResult::Done);
  ASSERT_EQ(Press(ArrowRow(0) + "/btn"), ui::UiResult::Done);
  Frames(1);
  EXPECT_FALSE(Arrow(0).IsResetLocked(0));
  EXPECT_EQ(icon->sprite, "Icon/equip_attr_open");
  EXPECT_EQ(view().shownTab(), ArrowView::kAttrTab);
}

TEST_F(ArrowViewTest, StrengtheningTabShowsTheAttackStepAndTheChance) {
  Arrow(0).Lev = 130;
  Arrow(0).m_qhLv = 51;
  ASSERT_EQ(Press("tabs/3"), ui::UiResult::Done);
  const std::string atk = std::to_string(manager().GetSpendData(0, 130).m_atk);
  EXPECT_EQ(Text("强化页/lv"), "当前强化等级:51");
  // 51^2.2 = 5710.2 and 52^2.2 = 5959.5, truncated, plus 100.
  EXPECT_EQ(Text("强化页/des"), atk + "(5810)---->" + atk + "(6059)");
  EXPECT_EQ(Text("强化页/花费/needNum"), "8000000");
  EXPECT_EQ(Text("强化页/rate"), "成功率50%");
  game::testing::WalletState(wallet()).m_money = 0;
  ASSERT_EQ(Press("强化页/qhBtn"), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), ArrowQhRules::kNoGold);
}

}  // namespace
}  // namespace game::screens

#ifdef IDLE_SCREENS_PIXEL_TESTS
#include "tests/game/screens/screen_picture.h"

namespace game::screens {
namespace {

TEST_F(ArrowViewTest, PictureShowsTheChosenTabRuneColoursAndNoTextOutgrowsItsBox) {
  testing::ScreenPicture picture;
  ASSERT_TRUE(picture.HasFont());
  IdleArrowData& arrow = Arrow(0);
  arrow.Lev = 180;  // every buff slot open
  arrow.m_qhLv = 99;
  game::testing::WalletState(wallet()).m_money = 2147483647.0;
  game::testing::WalletState(wallet()).m_diamod = 2147483647;
  game::testing::WalletState(wallet()).m_kaHun = 2147483647;
  ASSERT_EQ(Press("tabs/1"), engine::ui::UiResult::Done);
  Frames(1);
  picture.Draw("arrow_screen");
  EXPECT_EQ(picture.Overflowing(Panel()), std::vector<std::string>{});
  engine::GameObject* buffTab = engine::ui::FindPath(Panel(), "tabs/1");
  ASSERT_NE(buffTab, nullptr);
  EXPECT_GT(picture.CountNear(*buffTab, 224, 72, 62, 10), 5000);

  for (FwQuality q : {FwQuality::D, FwQuality::C, FwQuality::B, FwQuality::A, FwQuality::S, FwQuality::S})
    IdleFwManager::GetInstance().AddFwQuality(q);
  ASSERT_EQ(Press("tabs/2"), engine::ui::UiResult::Done);
  ASSERT_EQ(Press("符文页/fwList/4"), engine::ui::UiResult::Done);
  ASSERT_EQ(Press("符文页/fwDes/unEquipBtns/镶嵌"), engine::ui::UiResult::Done);
  ASSERT_EQ(Press("符文页/fwList/3"), engine::ui::UiResult::Done);
  Frames(1);
  picture.Draw("arrow_screen_runes");
  EXPECT_EQ(picture.Overflowing(Panel()), std::vector<std::string>{});
  // The S rune's name in the socket is red, the B rune's row blue.
  engine::GameObject* socket = engine::ui::FindPath(Panel(), "符文页/equipRoot/0/name");
  engine::GameObject* blueRow = engine::ui::FindPath(Panel(), "符文页/fwList/2/name");
  ASSERT_TRUE(socket && blueRow);
  EXPECT_GT(picture.CountNear(*socket, 255, 0, 0, 60), 40);
  EXPECT_GT(picture.CountNear(*blueRow, 0, 0, 255, 60), 40);

  ASSERT_EQ(Press("tabs/3"), engine::ui::UiResult::Done);
  Frames(1);
  picture.Draw("arrow_screen_strengthen");
  EXPECT_EQ(picture.Overflowing(Panel()), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::screens
#endif

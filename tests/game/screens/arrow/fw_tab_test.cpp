#include "game/screens/arrow/fw_tab.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "game/core/idle_tools.h"
#include "game/progression/idle_fw_manager.h"
#include "game/screens/arrow/arrow_view.h"
#include "tests/game/screens/panel_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;

// The runes tab of arrow 0 (at level 100) with a few runes in the inventory.
class FwTabTest : public testing::PanelTest<ArrowView> {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Open("arrows");
    manager().GetArrowByIdx(0).Lev = 100;
    for (FwQuality q : {FwQuality::S, FwQuality::D, FwQuality::B}) runes().AddFwQuality(q);
    ASSERT_EQ(Press("tabs/2"), ui::UiResult::Done);
  }
  static IdleFwManager& runes() { return IdleFwManager::GetInstance(); }
  const ArrowFwRules& rules() { return view().fw().rules(); }
  // The inventory positions of the rows shown, top to bottom.
  std::vector<std::string> RowNames() {
    auto* list = ui::FindWidget<ui::ScrollList>(Panel(), "符文页/fwList");
    std::vector<std::string> names;
    for (engine::GameObject* row : list ? list->Rows() : std::vector<engine::GameObject*>{})
      names.push_back(row->name());
    return names;
  }
};

TEST_F(FwTabTest, InventoryRowsAreColouredByQuality) {
  ASSERT_EQ(RowNames(), (std::vector<std::string>{"0", "1", "2"}));
  const IdleFwData& s = runes().GetAllFwData()[2];
  ASSERT_EQ(s.GetQuality(), FwQuality::S);
  auto* name = ui::FindWidget<ui::Text>(Panel(), "符文页/fwList/2/name");
  auto* image = ui::FindWidget<ui::Image>(Panel(), "符文页/fwList/2/Image");
  ASSERT_TRUE(name && image);
  EXPECT_EQ(name->text, s.GetName());
  EXPECT_EQ(name->color, IdleTools::GetColorByFwType(FwQuality::S));
  EXPECT_EQ(image->color, IdleTools::GetColorByFwType(FwQuality::S));
  EXPECT_EQ(Text("符文页/卡魂"), "卡魂:" + std::to_string(game::testing::WalletState(wallet()).m_kaHun));
}

TEST_F(FwTabTest, AfterADrawTheSelectionIsClearedAndTheListRebuiltInQualityOrder) {
  ASSERT_EQ(Press("符文页/fwList/2"), ui::UiResult::Done);
  EXPECT_EQ(rules().m_unEquipfwId, 2);
  EXPECT_TRUE(Shown("符文页/fwDes/unEquipBtns"));
  EXPECT_EQ(Text("符文页/fwDes/name"), runes().GetAllFwData()[2].GetName());
  game::testing::WalletState(wallet()).m_diamod = 1000;
  ASSERT_EQ(Press("符文页/抽十次"), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), ArrowFwRules::kDrawn);
  EXPECT_EQ(rules().m_unEquipfwId, -1);
  EXPECT_FALSE(Shown("符文页/fwDes/unEquipBtns"));
  EXPECT_EQ(Text("符文页/fwDes/name"), "");
  const std::vector<std::string> rows = RowNames();
  ASSERT_EQ(rows.size(), 13u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i], std::to_string(i));
    if (i > 0) {
      EXPECT_LE(runes().GetAllFwData()[i - 1].GetQuality(), runes().GetAllFwData()[i].GetQuality());
    }
  }
}

TEST_F(FwTabTest, SocketingMovesARuneFromTheListIntoTheFirstFreeSocket) {
  const std::string name = runes().GetAllFwData()[1].GetName();
  ASSERT_EQ(Press("符文页/fwList/1"), ui::UiResult::Done);
  EXPECT_EQ(Text("符文页/fwDes/needKh"), "卡魂(10)");
  ASSERT_EQ(Press("符文页/fwDes/unEquipBtns/镶嵌"), ui::UiResult::Done);
  EXPECT_EQ(Text("符文页/equipRoot/0/name"), name);
  EXPECT_EQ(Text("符文页/equipRoot/0/name/des"), runes().GetAllFwData()[1].GetDes());
  EXPECT_EQ(Text("符文页/equipRoot/1/name"), "无");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "2"}));
  // The socket's detail offers unsocket and upgrade; an empty socket shows nothing.
  ASSERT_EQ(Press("符文页/equipRoot/1"), ui::UiResult::Done);
  EXPECT_FALSE(Shown("符文页/fwDes/equipBtns"));
  EXPECT_EQ(Text("符文页/fwDes/name"), "");
  ASSERT_EQ(Press("符文页/equipRoot/0"), ui::UiResult::Done);
  EXPECT_TRUE(Shown("符文页/fwDes/equipBtns"));
  EXPECT_EQ(Text("符文页/fwDes/name"), name);
  ASSERT_EQ(Press("符文页/fwDes/equipBtns/卸下"), ui::UiResult::Done);
  EXPECT_EQ(Text("符文页/equipRoot/0/name"), "无");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(FwTabTest, RuneArrowChooserRefusesALockedArrowAndMarksTheChosenOne) {
  ASSERT_FALSE(manager().GetArrowByIdx(1).IsUnlock);
  ASSERT_EQ(Press("符文页/arrowRoot/1"), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), ArrowFwRules::kArrowLocked);
  EXPECT_EQ(rules().m_fwArrowId, 0);
  auto* chosen = ui::FindWidget<ui::Image>(Panel(), "符文页/arrowRoot/0");
  auto* other = ui::FindWidget<ui::Image>(Panel(), "符文页/arrowRoot/1");
  ASSERT_TRUE(chosen && other);
  EXPECT_EQ(chosen->color, ui::Color::Red());
  EXPECT_EQ(other->color, ui::Color::White());
}

TEST_F(FwTabTest, BreakingDownAQualityKeepsTheOthers) {
  ASSERT_EQ(Press("符文页/一键分解/5"), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), std::string(IdleFwManager::kGotKaHun) + "5");
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"0", "1"}));
  Frames(1);
  EXPECT_EQ(Text("符文页/卡魂"), "卡魂:" + std::to_string(game::testing::WalletState(wallet()).m_kaHun));
}

}  // namespace
}  // namespace game::screens

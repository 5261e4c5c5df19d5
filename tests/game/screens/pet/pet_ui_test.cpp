/*
 * Exercises the pet roster screen: the list, the detail of the selected pet, and its release,
 * level-up and closed features. A row's number is the pet's index in the manager's list, so a test
 * can press a row and read the same pet's data. Pressing a row selects the pet that the detail
 * buttons then act on, and the list is rebuilt after a release or a RefreshPet broadcast. The last
 * test, built only when pixel tests are on, draws the screen and looks at the picture.
 */
#include "game/screens/pet/pet_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "game/progression/idle_pet_manager.h"
#include "game/vocabulary/number_format.h"
#include "infra/broadcast_center.h"
#include "infra/idle_event.h"
#include "tests/game/screens/panel_fixture.h"
#include "tests/game/core/wallet_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;

// The roster screen with two more pets besides the battle pet.
class PetUITest : public testing::PanelTest<PetUI> {
 protected:
  // The base SetUp has to run first. The pets are made in the callback because Open runs it after
  // the load and before the opening, so the first list already holds them.
  void SetUp() override {
    PanelTest::SetUp();
    Open("roster", [] {
      roster().CreatePetByType(IdlePetQuality::JingLiang);
      roster().CreatePetByType(IdlePetQuality::ChuanShuo);
    });
  }
  static IdlePetManager& roster() { return IdlePetManager::GetInstance(); }
  // Joins the list's path and the index, which counts from 0: Row(2) is the third pet.
  static std::string Row(std::int32_t idx) { return std::string(PetUI::kList) + "/" + std::to_string(idx); }
};

TEST_F(PetUITest, EveryPetIsListedAndTheBattlePetIsMarked) {
  auto* list = ui::FindWidget<ui::ScrollList>(Panel(), PetUI::kList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Rows().size(), roster().GetAllPets().size());
  const std::int32_t battle = roster().GetBattlePetIdx();
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(roster().GetAllPets().size()); ++i) {
    EXPECT_EQ(Text(Row(i) + "/Text"), roster().GetAllPets()[static_cast<std::size_t>(i)].GetName());
    // Checked both ways on each row: the battle pet must show the mark and the others must not.
    EXPECT_EQ(Shown(Row(i) + "/出战中"), i == battle) << i;
  }
  ASSERT_EQ(Press(Row(battle)), ui::UiResult::Done);
  EXPECT_TRUE(Shown("detail/出战中"));
  // Picks a row that isn't the battle pet's: row 1 when that pet is in row 0, otherwise row 0.
  ASSERT_EQ(Press(Row(battle == 0 ? 1 : 0)), ui::UiResult::Done);
  EXPECT_FALSE(Shown("detail/出战中"));
}

TEST_F(PetUITest, DetailShowsTheSelectedPetsTable) {
  EXPECT_FALSE(Shown(PetUI::kDetail));
  // Row 2 is the pet made last in SetUp, with ChuanShuo, which is why its quality reads 传说 below.
  ASSERT_EQ(Press(Row(2)), ui::UiResult::Done);
  IdlePetData& pet = *roster().GetPetByIdx(2);
  EXPECT_EQ(Text("detail/名称"), pet.GetName());
  EXPECT_EQ(Text("detail/等级"), "等级:1");
  EXPECT_EQ(Text("detail/描述/Text"), pet.GetDes());
  EXPECT_EQ(Text("detail/品质"), "传说");
  EXPECT_EQ(Text("detail/洗练按钮/val"), "精华:2500");
  EXPECT_EQ(Text("detail/属性/属性/属性/攻速"), "攻速:" + FormatNumber(pet.GetSpeed()));
  EXPECT_EQ(Text("detail/属性/属性/属性/暴击率"), "暴击率:" + FormatF2(pet.GetBj()) + "%");
  EXPECT_EQ(Text("detail/属性/属性/资质/成长/Slider/Text"),
            std::to_string(pet.m_cj) + "/" + std::to_string(pet.GetCjZjMax()));
  auto* growth = ui::FindWidget<ui::Slider>(Panel(), "detail/属性/属性/资质/成长/Slider");
  ASSERT_NE(growth, nullptr);
  // The slider must carry the same pair as its text: the growth as its value and the pet's limit
  // as its maximum.
  EXPECT_FLOAT_EQ(growth->maxValue(), float(pet.GetCjZjMax()));
  EXPECT_FLOAT_EQ(growth->value(), float(pet.m_cj));
}

TEST_F(PetUITest, TopLevelShowsZuiGaoJiInPlaceOfAPrice) {
  // Written into the pet before its row is pressed, so the detail is drawn at the top level. The
  // level-up button still takes a press there and answers with a toast.
  roster().GetPetByIdx(1)->m_lv = IdlePetData::kLastLv;
  ASSERT_EQ(Press(Row(1)), ui::UiResult::Done);
  EXPECT_EQ(Text("detail/升级按钮/val"), "最高级");
  ASSERT_EQ(Press(PetUI::kLvUpBtn), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "已达到最高级!");
}

TEST_F(PetUITest, ReleaseClearsTheSelectionAndRebuildsTheList) {
  const std::size_t before = roster().GetAllPets().size();
  // Row 1, or row 2 when the battle pet sits in row 1, so the pet released is not the one in
  // battle.
  const std::int32_t other = roster().GetBattlePetIdx() == 1 ? 2 : 1;
  ASSERT_EQ(Press(Row(other)), ui::UiResult::Done);
  ASSERT_EQ(Press(PetUI::kReleaseBtn), ui::UiResult::Done);
  EXPECT_EQ(roster().GetAllPets().size(), before - 1);
  // -1 means no selection. The old index would now name another pet, or none at all.
  EXPECT_EQ(view().m_curIdx, -1);
  EXPECT_FALSE(Shown(PetUI::kDetail));
  auto* list = ui::FindWidget<ui::ScrollList>(Panel(), PetUI::kList);
  EXPECT_EQ(list->Rows().size(), before - 1);
}

TEST_F(PetUITest, RefreshPetBroadcastRebuildsTheList) {
  // The pet is made directly in the manager, and the broadcast tells the open panel to list it.
  roster().CreatePetByType(IdlePetQuality::Normal);
  infra::BroadcastCenter::BoradCast(infra::IdleEvent::RefreshPet);
  auto* list = ui::FindWidget<ui::ScrollList>(Panel(), PetUI::kList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Rows().size(), roster().GetAllPets().size());
}

TEST_F(PetUITest, UnavailableFeaturesSayNotOpen) {
  // A pet is selected first so that the detail is showing when the buttons are pressed.
  ASSERT_EQ(Press(Row(0)), ui::UiResult::Done);
  for (const char* path : PetUI::kClosedFeatures) {
    // Cleared before each press, so the toast checked comes from this button and isn't left over
    // from the one before.
    manager().ClearMessages();
    ASSERT_EQ(Press(path), ui::UiResult::Done);
    EXPECT_EQ(LastToast(), PetUI::kNotOpen);
    EXPECT_EQ(manager().RecentMessages().back().color, IdleColor::Red());
  }
}

}  // namespace
}  // namespace game::screens

#ifdef IDLE_SCREENS_PIXEL_TESTS
#include "tests/game/screens/screen_picture.h"

namespace game::screens {
namespace {

TEST_F(PetUITest, PictureMarksTheBattlePetAndNoTextOutgrowsItsBox) {
  testing::ScreenPicture picture;
  // Without a font the text check below would prove nothing, so the test stops here.
  ASSERT_TRUE(picture.HasFont());
  IdlePetData& pet = *roster().GetBattlePet();
  // The last level and the ten digits of the largest 32-bit amount put the screen's texts to a
  // hard test for width.
  pet.m_lv = IdlePetData::kLastLv;
  game::testing::WalletState(wallet()).m_JingHua = 2147483647;
  ASSERT_EQ(Press(Row(roster().GetBattlePetIdx())), ui::UiResult::Done);
  Frames(1);
  picture.Draw("roster_screen");
  // Compared with an empty list and not by size, so a failure prints the entries that don't fit.
  EXPECT_EQ(picture.Overflowing(Panel()), std::vector<std::string>{});
  engine::GameObject* mark = engine::ui::FindPath(Panel(), "detail/出战中");
  ASSERT_NE(mark, nullptr);
  // The path lookup alone would pass for a mark that is there but drawn blank or covered; the
  // count asks for it in the picture itself.
  EXPECT_GT(picture.CountNear(*mark, 47, 158, 91, 12), 1500);
}

}  // namespace
}  // namespace game::screens
#endif

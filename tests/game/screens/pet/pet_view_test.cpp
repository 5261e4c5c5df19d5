/*
 * Opens the pet screen, presses widgets by their path and compares what the screen then shows with
 * the roster and the wallet. Tests prepare a situation by writing straight into manager data,
 * which the widgets do not follow by themselves, so a press, a reopening or a broadcast has to
 * come between such a write and the check. Row names in the bag list are pet indices as text,
 * which links a widget back to its pet. The picture test at the end is built only with
 * IDLE_SCREENS_PIXEL_TESTS and uses the same fixture.
 */
#include "game/screens/pet/pet_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/image.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "game/progression/idle_pet_manager.h"
#include "game/screens/main_ui.h"
#include "game/screens/pet/pet_display.h"
#include "game/vocabulary/number_format.h"
#include "infra/broadcast_center.h"
#include "infra/idle_event.h"
#include "tests/game/screens/panel_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/core/manager_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;

// The main pet screen at stage 10 (where it opens) with two more pets besides the battle pet.
class PetViewTest : public testing::PanelTest<PetView> {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    Open("pets", [] {
      // The stage is written directly into the manager, so no battles have to be played to reach
      // it.
      IdleManagerTestAccess::GqId(manager()) = MainUI::kPetStage;
      roster().CreatePetByType(IdlePetQuality::Normal);
      roster().CreatePetByType(IdlePetQuality::YouXiu);
    });
  }
  static IdlePetManager& roster() { return IdlePetManager::GetInstance(); }
  // Looks the battle pet up on each call and gives the roster's own record: writes through it
  // change the game, and after a deployment it names the new battle pet. A battle pet must exist,
  // as the pointer is dereferenced unchecked.
  static IdlePetData& battlePet() { return *roster().GetBattlePet(); }
  std::vector<std::string> ListedPets() {
    auto* list = ui::FindWidget<ui::ScrollList>(Panel(), PetView::kPetList);
    std::vector<std::string> names;
    // A panel without the list widget yields no names instead of a crash. The explicit empty
    // vector gives both arms of the conditional the same type.
    for (engine::GameObject* row : list ? list->Rows() : std::vector<engine::GameObject*>{})
      names.push_back(row->name());
    return names;
  }
};

TEST_F(PetViewTest, BattlePetAreasShowItsFiguresAndAptitudes) {
  IdlePetData& pet = battlePet();
  EXPECT_EQ(Text("top/name"), pet.GetName());
  EXPECT_EQ(Text("top/tianfu"), pet.GetDes());
  EXPECT_EQ(Text("top/pinzhi"), pet.GetPetQualityDes());
  EXPECT_EQ(Text("top/lv"), "等级:1");
  EXPECT_EQ(Text("top/refine/needJj"), "精华:" + std::to_string(pet.GetRefresNum()));
  EXPECT_EQ(Text("ins/cj"), "成长:(" + std::to_string(pet.m_cj) + "/" + std::to_string(pet.GetCjZjMax()) + ")");
  EXPECT_EQ(Text("ins/资质/力量/Slider/Text"),
            "(" + std::to_string(pet.m_atkZj) + "/" + std::to_string(pet.GetAtkZjMax()) + ")");
  // The slider works in raw aptitude points between the pet's own minimum and maximum, not in a
  // fraction from 0 to 1, so all three numbers are compared with the pet.
  auto* slider = ui::FindWidget<ui::Slider>(Panel(), "ins/资质/力量/Slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->minValue(), float(pet.GetAtkZjMin()));
  EXPECT_FLOAT_EQ(slider->maxValue(), float(pet.GetAtkZjMax()));
  EXPECT_FLOAT_EQ(slider->value(), float(pet.m_atkZj));
  EXPECT_EQ(Text("ins/属性/攻速"), "攻速:" + FormatF2(pet.GetSpeed()));
  EXPECT_EQ(Text("top/jh"), "宠物精华:" + std::to_string(game::testing::WalletState(wallet()).m_JingHua));
  EXPECT_EQ(Text("top/key3"), "重生丹:" + std::to_string(game::testing::WalletState(wallet()).m_keyC));
}

TEST_F(PetViewTest, TopLevelShowsZuiGaoJiInPlaceOfAPrice) {
  EXPECT_EQ(Text("top/money/Text"), PetLevelPrice(battlePet()));
  // Writing the level leaves the old price on screen. The press that follows is refused with a
  // toast, yet it still repaints the price text, which is what the last line checks.
  battlePet().m_lv = IdlePetData::kLastLv;
  ASSERT_EQ(Press(PetView::kLvUpBtn), ui::UiResult::Done);
  EXPECT_EQ(LastToast(), "已达到最高级!");
  EXPECT_EQ(Text("top/money/Text"), "最高级");
}

TEST_F(PetViewTest, BattlePetIsNeverListedAndOthersCanBeDeployed) {
  ASSERT_EQ(Press(PetView::kBagBtn), ui::UiResult::Done);
  // Kept as text before anything is deployed, because the index changes below and the row names it
  // is compared with are strings.
  const std::string battle = std::to_string(roster().GetBattlePetIdx());
  const std::vector<std::string> listed = ListedPets();
  // The battle pet is the one pet left out: with three pets in the roster the bag has two rows.
  EXPECT_EQ(listed.size(), roster().GetAllPets().size() - 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), battle), 0);
  EXPECT_FALSE(Shown(PetView::kCard));
  ASSERT_EQ(Press(std::string(PetView::kPetList) + "/" + listed[0]), ui::UiResult::Done);
  EXPECT_TRUE(Shown(PetView::kCard));
  EXPECT_EQ(Text("bb/card/name"), roster().GetAllPets()[std::stoul(listed[0])].GetName());
  // Deploying swaps the two pets. If the battle pet is 0 and the rows are "1" and "2", choosing
  // "1" makes it the battle pet and leaves rows for 0 and 2.
  ASSERT_EQ(Press(PetView::kDeployBtn), ui::UiResult::Done);
  EXPECT_EQ(std::to_string(roster().GetBattlePetIdx()), listed[0]);
  // An index of -1 means that no pet is selected, which goes together with the hidden card.
  EXPECT_EQ(view().m_curIdx, -1);
  EXPECT_FALSE(Shown(PetView::kCard));
  const std::vector<std::string> after = ListedPets();
  EXPECT_EQ(std::count(after.begin(), after.end(), listed[0]), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), battle), 1);
}

TEST_F(PetViewTest, LearningASkillDropsTheShelfCountAndShowsTheIcon) {
  // The first slot is emptied so that the book has an open place to go to, whatever the pet was
  // created with.
  battlePet().m_skills[0] = IdlePetData::kSlotEmpty;
  // Two copies let one remain after learning, so the shelf entry survives and its selection can be
  // checked afterwards.
  IdlePetManagerTestAccess::PetSkill(roster())[0].m_num = 2;
  game::testing::WalletState(wallet()).m_diamod = 1000;
  ASSERT_TRUE(main().OpenPanel("pets"));  // the screen shows what it finds when opened
  ASSERT_EQ(Press("tabs/1"), ui::UiResult::Done);
  ASSERT_EQ(Press("skills/shelf/0/button"), ui::UiResult::Done);
  EXPECT_TRUE(Shown("skills/shelf/0/select"));
  EXPECT_FALSE(Shown("skills/shelf/1/select"));
  const IdlePetSkillData& book = roster().GetAllPetSkill()[0];
  EXPECT_EQ(Text("skills/learn/needDiamonds"), std::to_string(book.GetNeedDiamonds()));
  EXPECT_EQ(Text("skills/shelf/0/skill/num"), "2");
  // An open but empty slot shows neither icon nor lock, while the next slot is still locked. The
  // missing icon here also proves that the later one comes from the learning.
  EXPECT_FALSE(Shown("skills/skillRoot/0/icon"));
  EXPECT_FALSE(Shown("skills/skillRoot/0/lock"));
  EXPECT_TRUE(Shown("skills/skillRoot/1/lock"));
  ASSERT_EQ(Press(PetView::kLearnBtn), ui::UiResult::Done);
  EXPECT_EQ(Text("skills/shelf/0/skill/num"), "1");
  EXPECT_TRUE(Shown("skills/shelf/0/select"));
  auto* icon = ui::FindWidget<ui::Image>(Panel(), "skills/skillRoot/0/icon");
  ASSERT_NE(icon, nullptr);
  // Checks the whole chain of parents, since an active icon under a hidden parent would not be
  // seen.
  EXPECT_TRUE(icon->gameObject().activeInHierarchy());
  EXPECT_EQ(icon->sprite, book.m_icon);
  EXPECT_EQ(icon->color, book.GetColor());
}

TEST_F(PetViewTest, BreakdownTogglesFollowTheAutomaticBreakdownFlags) {
  ASSERT_EQ(Press(PetView::kBagBtn), ui::UiResult::Done);
  // The last part of the path picks the quality: 0 is Normal and 2 is YouXiu. Two presses on the
  // same toggle switch the flag on and off again, so Normal pets are spared by the breakdown
  // below.
  ASSERT_EQ(Press("bb/fen/0"), ui::UiResult::Done);
  EXPECT_TRUE(roster().IsAutoFen(IdlePetQuality::Normal));
  ASSERT_EQ(Press("bb/fen/0"), ui::UiResult::Done);
  EXPECT_FALSE(roster().IsAutoFen(IdlePetQuality::Normal));
  ASSERT_EQ(Press("bb/fen/2"), ui::UiResult::Done);
  EXPECT_TRUE(roster().IsAutoFen(IdlePetQuality::YouXiu));
  const std::size_t before = roster().GetAllPets().size();
  ASSERT_EQ(Press(PetView::kFenBtn), ui::UiResult::Done);
  // With three pets and a battle pet of another quality, the YouXiu pet from the set-up is broken
  // down and the roster goes from 3 to 2. The list then holds one row less than the roster, as
  // before.
  EXPECT_EQ(roster().GetAllPets().size(), before - (battlePet().m_quality == IdlePetQuality::YouXiu ? 0 : 1));
  EXPECT_EQ(ListedPets().size(), roster().GetAllPets().size() - 1);
}

TEST_F(PetViewTest, RosterButtonOpensTheRosterScreen) {
  ASSERT_EQ(Press(PetView::kRosterBtn), ui::UiResult::Done);
  EXPECT_TRUE(PanelNamed(PetView::kRosterPanel).IsShown());
}

TEST_F(PetViewTest, RefreshPetBroadcastRebuildsTheList) {
  const std::size_t before = ListedPets().size();
  roster().CreatePetByType(IdlePetQuality::JingLiang);
  // Sent by hand after the roster has grown, so the check rests on the view's reaction to the
  // event: two rows become three.
  infra::BroadcastCenter::BoradCast(infra::IdleEvent::RefreshPet);
  EXPECT_EQ(ListedPets().size(), before + 1);
}

}  // namespace
}  // namespace game::screens

#ifdef IDLE_SCREENS_PIXEL_TESTS
#include "tests/game/screens/screen_picture.h"

namespace game::screens {
namespace {

// Overlong texts are reported by path, so comparing with an empty list names the offenders when
// the test fails.
TEST_F(PetViewTest, PictureShowsTheBattlePetsKindAndNoTextOutgrowsItsBox) {
  testing::ScreenPicture picture;
  ASSERT_TRUE(picture.HasFont());
  IdlePetData& pet = battlePet();
  pet.m_type = PetType::FeiLong;
  // The top level and the largest 32-bit counts make the texts about as long as they can get. They
  // are set before the panel is opened again, because opening is what reads them.
  pet.m_lv = IdlePetData::kLastLv;
  pet.m_skills = {3, 7, 12, 0, 0, 0, -1, -1};
  game::testing::WalletState(wallet()).m_JingHua = 2147483647;
  game::testing::WalletState(wallet()).m_keyC = 2147483647;
  for (IdlePetSkillData& book : IdlePetManagerTestAccess::PetSkill(roster())) book.m_num = 99999;
  ASSERT_TRUE(main().OpenPanel("pets"));
  Frames(1);
  picture.Draw("pet_screen");
  EXPECT_EQ(picture.Overflowing(Panel()), std::vector<std::string>{});
  engine::GameObject* icon = engine::ui::FindPath(Panel(), "top/icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_GT(picture.CountNear(*icon, 230, 90, 85, 50), 1500);  // the red badge of the flying dragon

  // Inactive objects are skipped when texts are measured, so the skills tab and the bag with an
  // open card each need their own pass.
  ASSERT_EQ(Press("tabs/1"), engine::ui::UiResult::Done);
  Frames(1);
  picture.Draw("pet_screen_skills");
  EXPECT_EQ(picture.Overflowing(Panel()), std::vector<std::string>{});
  ASSERT_EQ(Press(PetView::kBagBtn), engine::ui::UiResult::Done);
  ASSERT_EQ(Press(std::string(PetView::kPetList) + "/" + ListedPets()[0]), engine::ui::UiResult::Done);
  Frames(1);
  picture.Draw("pet_screen_bag");
  EXPECT_EQ(picture.Overflowing(Panel()), std::vector<std::string>{});
}

}  // namespace
}  // namespace game::screens
#endif

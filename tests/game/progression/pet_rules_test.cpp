/*
 * Runs the player's pet operations, from levelling and learning to release and breakdown, against
 * a small roster, checking which refusal comes first, what is paid and what state remains. Each
 * test starts with the battle pet at index 0 and a second pet at index 1. Wallet, books and pets
 * are set directly through the access helpers, and refusals are told apart by the last message
 * shown. Operations that take a selection by reference leave it at -1, so it cannot point at a pet
 * that has moved or gone.
 */
#include "game/progression/pet_rules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/game/progression/progression_fixture.h"
#include "tests/game/core/wallet_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace game::testing {
namespace {

class PetRulesTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    roster().SetSkillCatalogue(TestBooks());
    IdlePetData battle = MakePet(IdlePetQuality::Normal, PetType::FeiLong);
    battle.m_isBattle = true;
    IdlePetManagerTestAccess::PetData(roster()) = {battle, MakePet(IdlePetQuality::JingLiang, PetType::She)};
  }
  // Looks the pet up on each call because tests grow and shrink the vector, which can leave an
  // older reference dangling. A battle pet must exist, since the pointer is dereferenced.
  static IdlePetData& Battle() { return *roster().GetBattlePet(); }
};

TEST_F(PetRulesTest, LevelUpChecksTopLevelThenGold) {
  // The pet is at the top level and there is no gold either, so the message shows that the level
  // is checked first.
  Battle().m_lv = 499;
  game::testing::WalletState(wallet()).m_money = 0;
  EXPECT_FALSE(PetRules::UpLv(0));
  EXPECT_EQ(LastText(), "已达到最高级!");

  Battle().m_lv = 3;
  const std::int32_t price = Battle().GetlvNum();
  // One coin short is refused and the level stays at 3. With five coins to spare exactly 5 remain,
  // so the price charged is the one for the level before the rise.
  game::testing::WalletState(wallet()).m_money = price - 1;
  EXPECT_FALSE(PetRules::UpLv(0));
  EXPECT_EQ(LastText(), "金币不足!");
  EXPECT_EQ(Battle().m_lv, 3);

  game::testing::WalletState(wallet()).m_money = price + 5.0;
  EXPECT_TRUE(PetRules::UpLv(0));
  EXPECT_EQ(Battle().m_lv, 4);
  EXPECT_DOUBLE_EQ(game::testing::WalletState(wallet()).m_money, 5.0);
  EXPECT_FALSE(PetRules::UpLv(9));  // no such pet
}

TEST_F(PetRulesTest, RefineAndRebirthPayTheirCurrency) {
  game::testing::WalletState(wallet()).m_JingHua = 499;
  EXPECT_FALSE(PetRules::RefreshCj(1));  // JingLiang costs 500
  EXPECT_EQ(LastText(), "精华不足!");
  game::testing::WalletState(wallet()).m_JingHua = 500;
  // Supplies the value that refining draws, which becomes the new m_cj unchanged.
  Script({777});
  EXPECT_TRUE(PetRules::RefreshCj(1));
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster())[1].m_cj, 777);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_JingHua, 0);

  Battle().m_lv = 60;
  // In m_skills -1 is a locked slot, 0 an open empty one and a positive number the id of a learned
  // skill. Rebirth puts even the learned slot back to -1.
  Battle().m_skills = {1, 0, -1, -1, -1, -1, -1, -1};
  game::testing::WalletState(wallet()).m_keyC = 0;
  EXPECT_FALSE(PetRules::Resetlv());
  EXPECT_EQ(LastText(), "重生丹不足!");
  EXPECT_EQ(Battle().m_lv, 60);
  game::testing::WalletState(wallet()).m_keyC = 1;
  EXPECT_TRUE(PetRules::Resetlv());
  EXPECT_EQ(Battle().m_lv, 1);
  EXPECT_EQ(Battle().m_skills[0], -1);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_keyC, 0);
}

TEST_F(PetRulesTest, LearningChecksBooksThenSlotsThenDiamonds) {
  game::testing::WalletState(wallet()).m_diamod = 0;
  // Diamonds are at 0 and the slots are locked as well, so the message proves the order of the
  // checks. Index 40 gets the same answer as a book that is out of stock.
  EXPECT_FALSE(PetRules::LearnSkill(1));  // no book, before any other check
  EXPECT_EQ(LastText(), "技能书不足");
  EXPECT_FALSE(PetRules::LearnSkill(40));
  EXPECT_EQ(LastText(), "技能书不足");

  IdlePetManagerTestAccess::PetSkill(roster())[1].m_num = 2;
  EXPECT_FALSE(PetRules::LearnSkill(1));  // every slot locked
  EXPECT_EQ(LastText(), "技能槽不解锁");

  // One open slot lets the check reach its last step, the diamonds. The count staying at 2 shows
  // that no book is used up when payment fails.
  Battle().m_skills = {0, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_FALSE(PetRules::LearnSkill(1));
  EXPECT_EQ(LastText(), "钻石不足!");
  EXPECT_EQ(IdlePetManagerTestAccess::PetSkill(roster())[1].m_num, 2);

  // Learning costs 50 diamonds, so 60 leaves 10.
  game::testing::WalletState(wallet()).m_diamod = 60;
  // The save file is removed first, so finding it afterwards proves that learning saved the game.
  std::filesystem::remove(SavePath());
  Script({0, 0});
  EXPECT_TRUE(PetRules::LearnSkill(1));
  EXPECT_EQ(Battle().m_skills[0], 2);  // the book kind's id
  EXPECT_EQ(IdlePetManagerTestAccess::PetSkill(roster())[1].m_num, 1);
  EXPECT_EQ(game::testing::WalletState(wallet()).m_diamod, 10);
  EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(PetRulesTest, DeployAndReleaseClearTheSelection) {
  std::int32_t selection = -1;
  EXPECT_FALSE(PetRules::ChuZhanBattle(selection));
  selection = 1;
  EXPECT_TRUE(PetRules::ChuZhanBattle(selection));
  EXPECT_EQ(selection, -1);
  EXPECT_EQ(roster().GetBattlePetIdx(), 1);

  // The roster screen lists the battle pet: releasing it is refused.
  selection = 1;
  // Deploying moved the battle role to index 1 without reordering the roster, so 1 is now the pet
  // that cannot be released. Even the refusal clears the selection.
  EXPECT_FALSE(PetRules::FangSheng(selection));
  EXPECT_EQ(LastText(), "出战宠物不能放生");
  EXPECT_EQ(selection, -1);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 2u);

  selection = 0;
  EXPECT_TRUE(PetRules::FangSheng(selection));
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 1u);
  // With the pet at index 0 gone, the battle pet slides from 1 to 0, which is why an index must
  // not be kept across a release.
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);
}

TEST_F(PetRulesTest, BreakdownTogglesDriveTheAutomaticFlags) {
  PetRules::QualityToggles toggles{};
  // Each call flips the toggle and passes its new state to the roster's automatic flag for that
  // quality; index 0 stands for Normal and 1 for JingLiang.
  PetRules::SelectFen(1, toggles);
  EXPECT_TRUE(toggles[1]);
  EXPECT_TRUE(roster().IsAutoFen(IdlePetQuality::JingLiang));
  PetRules::SelectFen(1, toggles);
  EXPECT_FALSE(roster().IsAutoFen(IdlePetQuality::JingLiang));
  PetRules::SelectFen(0, toggles);
  PetRules::SelectFen(1, toggles);
  EXPECT_TRUE(roster().IsAutoFen(IdlePetQuality::Normal));
  PetRules::SelectFen(4, toggles);  // no such toggle

  IdlePetManagerTestAccess::PetData(roster()).push_back(MakePet(IdlePetQuality::YouXiu, PetType::She));
  std::int32_t one = 0;
  // Breaking down by quality does not depend on the toggles: only 0 and 1 are on, yet the YouXiu
  // pet goes and yields 30.
  EXPECT_EQ(PetRules::FenJieQuality(IdlePetQuality::YouXiu, one), 30);
  EXPECT_EQ(one, -1);

  // The pet is pushed straight into the vector, so the automatic flag for Normal, on by now,
  // cannot take it before FenJie does.
  IdlePetManagerTestAccess::PetData(roster()).push_back(MakePet(IdlePetQuality::Normal, PetType::She));
  std::int32_t selection = 2;
  EXPECT_EQ(PetRules::FenJie(toggles, selection), 30);  // 20 + 10; the battle pet stays
  EXPECT_EQ(selection, -1);
  ASSERT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 1u);
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);
}

}  // namespace
}  // namespace game::testing

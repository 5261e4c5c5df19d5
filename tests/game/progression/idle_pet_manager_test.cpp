/*
 * Tests the pet roster: creating pets with a guaranteed better one at every fiftieth, breaking
 * them down for essence, deploying one to battle, granting skill books and saving it all. The
 * fixture starts each test with a single Normal FeiLong in battle, and the access class reads and
 * changes the roster's private lists directly. Breakdown touches three things that have to agree,
 * the pet list, the wallet and the achievement counter, so the tests check them together. The
 * battle side reaches the same roster through BattlePetLink, and the deployed pet decides which
 * figure is shown and how fast it animates. The last two tests check the skill book catalogue.
 */
#include "game/progression/idle_pet_manager.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "game/core/battle_pet_link.h"
#include "game/core/idle_pet_shoot.h"
#include "game/data/save_io.h"
#include "game/progression/pet_skill_catalogue.h"
#include "tests/game/progression/progression_fixture.h"
#include "tests/game/progression/cj_manager_access.h"
#include "tests/game/progression/pet_manager_access.h"

namespace game::testing {
namespace {

class IdlePetManagerTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    roster().SetSkillCatalogue(TestBooks());
    battle_ = MakePet(IdlePetQuality::Normal, PetType::FeiLong);
    battle_.m_isBattle = true;
    // Replaces the whole list, so the pet to which the indexes below refer as 0 is this battle
    // pet.
    IdlePetManagerTestAccess::PetData(roster()) = {battle_};
  }

  std::int32_t BreakCount() const { return CounterOf(IdleCjType::分解宠物); }
  // Returns the count of the first achievement of that kind, or -1 if there is none, so a missing
  // achievement cannot pass for a count of 0.
  static std::int32_t CounterOf(IdleCjType type) {
    for (const IdleCjConfigData& c : IdleCjManagerTestAccess::CjData(cj())) {
      if (c.m_type == type) return c.m_curValue;
    }
    return -1;
  }
  // Appends straight to the list, past the pet counter and the automatic breakdown. The append may
  // move the stored pets, so references taken before it must not be used afterwards.
  void Add(IdlePetQuality q, PetType t = PetType::She) {
    IdlePetManagerTestAccess::PetData(roster()).push_back(MakePet(q, t));
  }

  IdlePetData battle_;
};

TEST_F(IdlePetManagerTest, NewGameHasOneBattlePetAndNoBooks) {
  // Books and counter are given leftover values first, so the zeros checked below must come from
  // Init.
  IdlePetManagerTestAccess::PetSkill(roster())[2].m_num = 4;
  IdlePetManagerTestAccess::PetNum(roster()) = 9;
  AllowUnscripted();
  roster().Init();
  ASSERT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 1u);
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);
  // GetBattlePet returns the stored pet itself, not a copy, so the pointer lasts no longer than
  // the list stays unchanged.
  EXPECT_EQ(roster().GetBattlePet(), &IdlePetManagerTestAccess::PetData(roster())[0]);
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 0);
  for (const IdlePetSkillData& s : IdlePetManagerTestAccess::PetSkill(roster())) EXPECT_EQ(s.m_num, 0);
}

TEST_F(IdlePetManagerTest, EveryFiftiethPetIsAtLeastYouXiu) {
  const std::pair<int, IdlePetQuality> table[] = {
      {0, IdlePetQuality::YouXiu},   {79, IdlePetQuality::YouXiu},    {80, IdlePetQuality::ShenHua},
      {96, IdlePetQuality::ShenHua}, {97, IdlePetQuality::ChuanShuo}, {99, IdlePetQuality::ChuanShuo},
  };
  for (const auto& [roll, quality] : table) {
    // A counter of 49 makes the next pet the fiftieth. Its special roll gives YouXiu for 0 to 79,
    // ShenHua for 80 to 96 and ChuanShuo for 97 to 99.
    IdlePetManagerTestAccess::PetNum(roster()) = 49;
    Script({roll, 1, 0});  // special roll, kind, quality roll (overridden); aptitudes unscripted
    AllowUnscripted();
    const IdlePetData* pet = roster().CreatePet();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->m_quality, quality) << roll;
    EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 50);
  }
  // The 51st is random again: quality roll 0 gives Normal.
  Script({1, 0});
  // No automatic breakdown is switched on here, so the result is not null and can be dereferenced
  // directly.
  EXPECT_EQ(roster().CreatePet()->m_quality, IdlePetQuality::Normal);
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 51);
}

TEST_F(IdlePetManagerTest, AutomaticBreakdownKeepsNothingButLegendaryPets) {
  const double essence = wallet().GetCostNum(IdleResType::JingHua);
  roster().SetAutoFen(IdlePetQuality::YouXiu, true);
  IdlePetManagerTestAccess::PetNum(roster()) = 49;
  Script({0, 1, 0});  // the 50th pet, YouXiu
  AllowUnscripted();
  // A null result means the new pet was broken down at once: the list keeps its size, YouXiu pays
  // 30 essence and the breakdown achievement rises by one.
  EXPECT_EQ(roster().CreatePet(), nullptr);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 1u);
  EXPECT_EQ(wallet().GetCostNum(IdleResType::JingHua), essence + 30);
  EXPECT_EQ(BreakCount(), 1);
  EXPECT_TRUE(log().Contains("分级了"));

  // With YouXiu from above, all four qualities below ChuanShuo are now broken down automatically.
  for (IdlePetQuality q : {IdlePetQuality::Normal, IdlePetQuality::JingLiang, IdlePetQuality::ShenHua}) {
    roster().SetAutoFen(q, true);
  }
  Script({1, 999});  // a legendary pet is always kept
  ASSERT_NE(roster().CreatePet(), nullptr);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).back().m_quality, IdlePetQuality::ChuanShuo);
  Script({1, 0});  // Normal: 10 essence
  EXPECT_EQ(roster().CreatePet(), nullptr);
  // 30 from the YouXiu pet plus 10 from this one; the legendary pet in between paid nothing.
  EXPECT_EQ(wallet().GetCostNum(IdleResType::JingHua), essence + 40);
  EXPECT_EQ(BreakCount(), 2);
}

TEST_F(IdlePetManagerTest, CreateByTypeIgnoresCounterAndFlags) {
  roster().SetAutoFen(IdlePetQuality::YouXiu, true);
  AllowUnscripted();
  // This path leaves the pet counter at 0, so such a pet does not bring the guaranteed fiftieth
  // closer, and it is kept although YouXiu is flagged.
  roster().CreatePetByType(IdlePetQuality::YouXiu);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 2u);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).back().m_quality, IdlePetQuality::YouXiu);
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 0);
}

TEST_F(IdlePetManagerTest, ReviewPetHasTopAptitudes) {
  // The first six numbers feed the ordinary creation: kind, quality and four aptitudes. The last
  // three are drawn afterwards and replace attack, crit and crit damage. The 1000 expected for
  // m_cj is not among the numbers, so that aptitude is set without a draw.
  Script({2, 0, 700, 710, 450, 300, 910, 749, 499});
  const IdlePetData& pet = roster().AddPingLun();
  EXPECT_EQ(pet.m_quality, IdlePetQuality::ChuanShuo);
  EXPECT_FALSE(pet.m_isBattle);
  EXPECT_EQ(pet.m_cj, 1000);
  EXPECT_EQ(pet.m_atkZj, 910);
  EXPECT_EQ(pet.m_bjZj, 749);
  EXPECT_EQ(pet.m_bjValZj, 499);
}

TEST_F(IdlePetManagerTest, BreakdownByQualitySkipsTheBattlePet) {
  Add(IdlePetQuality::Normal);
  Add(IdlePetQuality::JingLiang);
  Add(IdlePetQuality::Normal);
  const double essence = wallet().GetCostNum(IdleResType::JingHua);
  // Two loose Normal pets pay 10 each. The battle pet is Normal too and has to stay, or the roster
  // would be left without a fighter.
  EXPECT_EQ(roster().FenJieByType(IdlePetQuality::Normal), 20);
  ASSERT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 2u);
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster())[1].m_quality, IdlePetQuality::JingLiang);
  EXPECT_EQ(wallet().GetCostNum(IdleResType::JingHua), essence + 20);
  // The achievement counts pets, not essence: 2, not 20.
  EXPECT_EQ(BreakCount(), 2);
  EXPECT_EQ(LastText(), "获得宠物精华20");

  // Emptying the messages first shows that a breakdown that finds no pet posts none.
  manager().ClearMessages();
  EXPECT_EQ(roster().FenJieByType(IdlePetQuality::ShenHua), 0);
  EXPECT_TRUE(manager().RecentMessages().empty());
}

TEST_F(IdlePetManagerTest, ReleaseRefusesTheLastAndTheBattlePet) {
  // The only pet is also the battle pet, and the message is about the last pet, so that check
  // comes first. The battle check shows once a second pet exists.
  EXPECT_FALSE(roster().FenJie(0));
  EXPECT_EQ(LastText(), "至少有1宠物");
  Add(IdlePetQuality::ChuanShuo);
  EXPECT_FALSE(roster().FenJie(0));
  EXPECT_EQ(LastText(), "出战宠物不能放生");
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 2u);
  // Index 5 is past the two pets; the call logs and refuses instead of reading beyond the list.
  EXPECT_FALSE(roster().FenJie(5));
  EXPECT_TRUE(log().Contains("作弊了"));

  const double essence = wallet().GetCostNum(IdleResType::JingHua);
  EXPECT_TRUE(roster().FenJie(1));
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 1u);
  EXPECT_EQ(wallet().GetCostNum(IdleResType::JingHua), essence + 50);
  EXPECT_EQ(BreakCount(), 1);
}

TEST_F(IdlePetManagerTest, BreakdownWaitsForATrustedClock) {
  Add(IdlePetQuality::Normal);
  Add(IdlePetQuality::Normal);
  // The wallet refuses essence while the clock is in doubt. Pets may leave the list only after the
  // grant succeeded, so all three stay and the achievement does not move.
  clock().m_isServerTrue = false;
  EXPECT_FALSE(roster().FenJie(1));
  EXPECT_EQ(LastText(), "检测到时间异常");
  EXPECT_EQ(roster().FenJieByType(IdlePetQuality::Normal), 0);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 3u);
  EXPECT_EQ(BreakCount(), 0);

  // A new pet due for automatic breakdown is kept rather than lost for no essence.
  const double essence = wallet().GetCostNum(IdleResType::JingHua);
  roster().SetAutoFen(IdlePetQuality::Normal, true);
  Script({1, 0});  // Normal
  AllowUnscripted();
  // A non-null result shows that the refused grant falls back to the ordinary path, which adds the
  // pet to the roster.
  ASSERT_NE(roster().CreatePet(), nullptr);
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 4u);
  EXPECT_EQ(wallet().GetCostNum(IdleResType::JingHua), essence);
  EXPECT_EQ(BreakCount(), 0);
}

TEST_F(IdlePetManagerTest, DeployMovesTheBattleFlagAndTheFigure) {
  std::array<engine::GameObject*, 4> figures{};
  std::array<engine::Animator*, 4> animators{};
  for (int i = 0; i < 4; ++i) {
    figures[i] = &engine::GameObject::Create("pet" + std::to_string(i));
    animators[i] = &figures[i]->AddComponent<engine::Animator>();
    // Kinds start at 1 and the array at 0, so FeiLong has figure 0 and She, kind 3, has figure 2.
    roster().SetFigure(static_cast<PetType>(i + 1), figures[i], animators[i]);
  }
  // Setting the figures already applies visibility: the FeiLong in battle is shown and the She
  // figure is hidden without another call.
  EXPECT_TRUE(figures[0]->activeSelf());
  EXPECT_FALSE(figures[2]->activeSelf());

  Add(IdlePetQuality::YouXiu, PetType::She);
  EXPECT_TRUE(roster().ChuZhan(1));
  EXPECT_FALSE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[1].m_isBattle);
  EXPECT_FALSE(figures[0]->activeSelf());
  EXPECT_TRUE(figures[2]->activeSelf());
  // A bad index must be refused before the old flag is cleared, otherwise no pet would be in
  // battle.
  EXPECT_FALSE(roster().ChuZhan(7));
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[1].m_isBattle);

  // Update hands the battle pet's speed to its animator: 1.0 for YouXiu times the She talent of
  // 1.4.
  roster().Update();
  EXPECT_FLOAT_EQ(animators[2]->speed(), IdlePetManagerTestAccess::PetData(roster())[1].GetSpeed());
  EXPECT_FLOAT_EQ(animators[2]->speed(), 1.0f * 1.4f);
}

TEST_F(IdlePetManagerTest, TheBattleFieldReachesTheRosterThroughItsLink) {
  const BattlePetLink& link = BattlePetLink::Get();
  EXPECT_EQ(link.PetCount(), 1);
  Script({99});  // no crit for a Normal FeiLong (10 + 30 < 99)
  EXPECT_EQ(link.BattlePetDamage(), std::optional<std::int32_t>(10));
  // The projectile count takes one draw for a possible extra; FeiLong without the skill fires one.
  Script({0});
  EXPECT_EQ(link.BattlePetNum(), 1);
  Script({1, 0});
  AllowUnscripted();
  link.CreatePet();
  EXPECT_EQ(link.PetCount(), 2);
  // A pet created through the link is counted like one from CreatePet, so it also moves towards
  // the fiftieth.
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 1);
  // 9 gives ten books and 0 their quality. The kinds are left unscripted, so just the sum over all
  // kinds can be checked.
  Script({9, 0});
  link.AddSkill(1);
  std::int32_t books = 0;
  for (const IdlePetSkillData& s : IdlePetManagerTestAccess::PetSkill(roster())) books += s.m_num;
  EXPECT_EQ(books, 10);

  IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle = false;
  // With no pet in battle the damage is an empty optional rather than 0, and the projectile count
  // is 0.
  EXPECT_FALSE(link.BattlePetDamage().has_value());
  EXPECT_EQ(link.BattlePetNum(), 0);
}

TEST_F(IdlePetManagerTest, TheFieldsPetShooterIsTheFigureUntilOthersAreSet) {
  engine::GameObject& pet = engine::GameObject::Create("Pet");
  engine::Animator& animator = pet.AddComponent<engine::Animator>();
  pet.AddComponent<IdlePetShoot>();
  IdlePetManagerTestAccess::PetData(roster())[0] = MakePet(IdlePetQuality::ChuanShuo, PetType::She);
  IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle = true;
  // No SetFigure call was made: the roster takes the object carrying IdlePetShoot and uses it for
  // a She pet. The speed is 1.2 for ChuanShuo times 1.4.
  roster().Update();
  EXPECT_FLOAT_EQ(animator.speed(), 1.2f * 1.4f);
  EXPECT_TRUE(pet.activeSelf());
  IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle = false;
  // The flag was changed directly in the list, so the figures have to be refreshed by hand.
  roster().RefreshFigures();
  EXPECT_FALSE(pet.activeSelf());  // no pet fights: the figure and its shooter rest
}

TEST_F(IdlePetManagerTest, ForestTierGrantsBooksOfItsQuality) {
  // The first number plus one is the count of books and the second decides their quality, which
  // applies to the whole grant.
  Script({9, 51});  // ten books; tier 2 roll 51 gives ZhongJi
  roster().AddSkill(2);
  EXPECT_EQ(IdlePetManagerTestAccess::PetSkill(roster())[5].m_num, 10);  // the only ZhongJi kind
  Script({1, 70});                                                       // two books; tier 4 roll 70 gives GaoJi
  roster().AddSkill(4);
  EXPECT_EQ(IdlePetManagerTestAccess::PetSkill(roster())[6].m_num, 2);
  // 1 gives two books and 0 gives ChuJi; then each book draws its own kind, here 3 and 4, so both
  // kinds gain one.
  Script({1, 0, 3, 4});  // tier 1: two ChuJi books, drawn among the five ChuJi kinds
  roster().AddSkill(1);
  EXPECT_EQ(IdlePetManagerTestAccess::PetSkill(roster())[3].m_num, 1);
  EXPECT_EQ(IdlePetManagerTestAccess::PetSkill(roster())[4].m_num, 1);
  roster().AddSkill(5);  // nothing, no draw
  roster().AddSkill(0);
}

TEST_F(IdlePetManagerTest, SkillLookupFallsBackToTheFirstKind) {
  EXPECT_EQ(roster().GetSkillBySkillId(4)->m_id, 4);
  // An unknown id gives the first kind instead of null; just an empty catalogue gives null, so
  // callers still have to check.
  EXPECT_EQ(roster().GetSkillBySkillId(77)->m_id, 1);
  roster().SetSkillCatalogue({});
  EXPECT_EQ(roster().GetSkillBySkillId(1), nullptr);
  EXPECT_FALSE(roster().AddPetSkillByType(PetSkillQuality::SJ, 3));
}

TEST_F(IdlePetManagerTest, SaveSectionRoundTrips) {
  IdlePetData other = MakePet(IdlePetQuality::ShenHua, PetType::ShuangHua, 77, 650, 700, 400, 300);
  other.m_skills = {3, 0, 0, -1, -1, -1, -1, -1};
  IdlePetManagerTestAccess::PetData(roster()).push_back(other);
  IdlePetManagerTestAccess::PetNum(roster()) = 123;
  IdlePetManagerTestAccess::PetSkill(roster())[4].m_num = 6;
  SaveWriter w;
  roster().SaveData(w);
  // The first 8 bytes are the pet counter and the number of pets. A pet takes 61: four aptitudes,
  // the level at 16, a one-byte battle flag at 20, quality at 21, kind at 25 and eight slots from
  // 29. Each book kind adds 4 bytes for its number.
  EXPECT_EQ(w.Bytes().size(), 8u + 2 * 61u + 4u * IdlePetManagerTestAccess::PetSkill(roster()).size());

  // Only book numbers are saved, not their definitions, so the catalogue stays in place while
  // pets, counter and numbers are cleared.
  IdlePetManagerTestAccess::PetData(roster()).clear();
  IdlePetManagerTestAccess::PetNum(roster()) = 0;
  IdlePetManagerTestAccess::PetSkill(roster())[4].m_num = 0;
  SaveReader r(w.Bytes());
  ASSERT_TRUE(roster().LoadData(r, true));
  EXPECT_EQ(r.Remaining(), 0u);
  ASSERT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 2u);
  EXPECT_EQ(IdlePetManagerTestAccess::PetNum(roster()), 123);
  EXPECT_EQ(IdlePetManagerTestAccess::PetSkill(roster())[4].m_num, 6);
  const IdlePetData& back = IdlePetManagerTestAccess::PetData(roster())[1];
  EXPECT_EQ(back.m_lv, 77);
  EXPECT_EQ(back.m_type, PetType::ShuangHua);
  EXPECT_EQ(back.m_quality, IdlePetQuality::ShenHua);
  EXPECT_EQ(back.m_cj, 650);
  EXPECT_EQ(back.m_atkZj, 700);
  EXPECT_EQ(back.m_bjZj, 400);
  EXPECT_EQ(back.m_bjValZj, 300);
  EXPECT_EQ(back.m_skills, other.m_skills);
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);
}

TEST_F(IdlePetManagerTest, BadSaveSectionsChangeNothing) {
  SaveWriter good;
  roster().SaveData(good);
  const std::vector<std::uint8_t> bytes = good.Bytes();
  // Takes the bytes by value, so the data outlives the reader that runs over it.
  auto rejected = [&](std::vector<std::uint8_t> data) {
    SaveReader r(data);
    return !roster().LoadData(r, false);
  };
  EXPECT_TRUE(rejected(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1)));  // short
  // Returns a copy with one int32 overwritten, low byte first: -3 becomes FD FF FF FF. Offset 4 is
  // the number of pets, and offsets of 8 and more lie in the first pet.
  auto at = [&](std::size_t offset, std::int32_t v) {
    std::vector<std::uint8_t> d = bytes;
    for (int i = 0; i < 4; ++i) d[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    return d;
  };
  EXPECT_TRUE(rejected(at(4, 0)));          // no pet
  EXPECT_TRUE(rejected(at(4, -3)));         // negative count
  EXPECT_TRUE(rejected(at(4, 100000000)));  // count beyond the data
  EXPECT_TRUE(rejected(at(8 + 16, 0)));     // level 0
  EXPECT_TRUE(rejected(at(8 + 21, 6)));     // quality 6
  EXPECT_TRUE(rejected(at(8 + 25, 0)));     // kind 0
  EXPECT_TRUE(rejected(at(8 + 29, -2)));    // slot below -1
  // After all the refusals the roster is as before, so loading has to check the whole section
  // before it replaces anything.
  EXPECT_EQ(IdlePetManagerTestAccess::PetData(roster()).size(), 1u);
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);

  // A roster saved without a battle pet gets its first pet deployed.
  IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle = false;
  SaveWriter none;
  roster().SaveData(none);
  SaveReader r(none.Bytes());
  ASSERT_TRUE(roster().LoadData(r, false));
  EXPECT_TRUE(IdlePetManagerTestAccess::PetData(roster())[0].m_isBattle);
}

TEST(PetSkillCatalogue, ShippedCatalogueHasEveryQualityAndAttribute) {
  engine::Resources::SetAssetsRoot(IDLE_TEST_ASSETS_DIR);
  const auto text = engine::Resources::LoadText(PetSkillCatalogue::kResource);
  ASSERT_TRUE(text.has_value());
  std::string error;
  const auto books = PetSkillCatalogue::Parse(*text, &error);
  ASSERT_TRUE(books.has_value()) << error;
  for (int q = 1; q <= 4; ++q) {
    // Four qualities times five attributes make 20 pairs, and each needs at least one book with a
    // positive value.
    for (int ins = 1; ins <= 5; ++ins) {
      bool found = false;
      for (const IdlePetSkillData& b : *books) {
        found = found || (static_cast<int>(b.m_qua) == q && static_cast<int>(b.m_ins) == ins && b.value > 0);
      }
      EXPECT_TRUE(found) << "quality " << q << " attribute " << ins;
    }
  }
}

TEST(PetSkillCatalogue, RejectsBadRecords) {
  const char* bad[] = {
      "nope",
      R"({"skills": [{"id": 0, "name": "a", "icon": "", "quality": 1, "ins": 1, "value": 1}]})",
      R"({"skills": [{"id": 1, "name": "a", "icon": "", "quality": 5, "ins": 1, "value": 1}]})",
      R"({"skills": [{"id": 1, "name": "a", "icon": "", "quality": 1, "ins": 6, "value": 1}]})",
      // only ChuJi: the other qualities could never be granted
      R"({"skills": [{"id": 1, "name": "a", "icon": "", "quality": 1, "ins": 1, "value": 1}]})",
      R"({"skills": [{"id": 1, "name": "a", "icon": "", "quality": 1, "ins": 1, "value": 1},
                     {"id": 1, "name": "b", "icon": "", "quality": 2, "ins": 1, "value": 1}]})",
  };
  // A refusal must also explain itself, so each text has to give no list and a non-empty error.
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(PetSkillCatalogue::Parse(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace game::testing

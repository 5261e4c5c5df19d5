/*
 * Tests a single pet: how Init draws it, how its attributes follow from quality, level, aptitudes,
 * skills and kind, and how levelling, learning, rebirth and refining change it. Random numbers are
 * either scripted, to reach an exact outcome, or recorded, to check which ranges were asked for
 * and in which order. In the skill slots -1 means locked, 0 open but empty, and a positive number
 * the id of a learned skill. That id gets its effect from the catalogue the fixture installs in
 * the roster.
 */
#include "game/progression/idle_pet_data.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/game/progression/progression_fixture.h"

namespace game::testing {
namespace {

class IdlePetDataTest : public ProgressionTest {
 protected:
  void SetUp() override {
    ProgressionTest::SetUp();
    roster().SetSkillCatalogue(TestBooks());
  }
};

// One row per quality: four aptitude ranges as passed to the random source, lower bound included
// and upper excluded, then the expected results of GetRefresNum and GetFenNum.
struct QualityRanges {
  IdlePetQuality quality;
  std::pair<int, int> cj, atk, bj, bjVal;
  std::int32_t refresh, fen;
};

TEST_F(IdlePetDataTest, InitDrawsKindQualityAndAptitudesFromTheQualityRanges) {
  const QualityRanges table[] = {
      {IdlePetQuality::Normal, {500, 800}, {390, 690}, {0, 300}, {100, 300}, 300, 10},
      {IdlePetQuality::JingLiang, {500, 800}, {525, 725}, {80, 380}, {150, 350}, 500, 20},
      {IdlePetQuality::YouXiu, {600, 900}, {580, 780}, {150, 450}, {200, 400}, 900, 30},
      {IdlePetQuality::ShenHua, {600, 900}, {650, 850}, {320, 620}, {270, 470}, 1500, 40},
      {IdlePetQuality::ChuanShuo, {700, 1000}, {710, 910}, {450, 750}, {300, 500}, 2500, 50},
  };
  for (const QualityRanges& row : table) {
    auto rec = std::make_shared<RecordingRandom>(std::initializer_list<int>{3, 0});
    engine::ScopedRandomSource scope(rec);
    IdlePetData pet;
    // Stale values on purpose: Init has to bring back level 1 and lock all eight slots.
    pet.m_lv = 7;
    pet.m_skills.fill(5);
    pet.Init(row.quality);
    SCOPED_TRACE(static_cast<int>(row.quality));
    // The draws come in the order kind, quality, m_cj, m_atkZj, m_bjZj, m_bjValZj. Scripted
    // numbers are handed out by position, so a changed order would break the scripts of other
    // tests as well.
    ASSERT_EQ(rec->ranges.size(), 6u);
    EXPECT_EQ(rec->ranges[0], (std::pair<int, int>{1, 5}));
    EXPECT_EQ(rec->ranges[1], (std::pair<int, int>{0, 1000}));  // quality drawn even when given
    EXPECT_EQ(rec->ranges[2], row.cj);
    EXPECT_EQ(rec->ranges[3], row.atk);
    EXPECT_EQ(rec->ranges[4], row.bj);
    EXPECT_EQ(rec->ranges[5], row.bjVal);
    EXPECT_EQ(pet.m_quality, row.quality);
    EXPECT_EQ(pet.m_type, PetType::She);
    EXPECT_EQ(pet.m_lv, 1);
    for (std::int32_t s : pet.m_skills) EXPECT_EQ(s, -1);
    EXPECT_EQ(pet.GetCjZjMin(), row.cj.first);
    EXPECT_EQ(pet.GetCjZjMax(), row.cj.second);
    EXPECT_EQ(pet.GetRefresNum(), row.refresh);
    EXPECT_EQ(pet.GetFenNum(), row.fen);
  }
}

TEST_F(IdlePetDataTest, RandomQualityFollowsTheRollBoundaries) {
  // Of 1000 rolls 600 give Normal, 250 JingLiang, 140 YouXiu, 8 ShenHua and 2 ChuanShuo; both ends
  // of each band are tried.
  const std::pair<int, IdlePetQuality> table[] = {
      {0, IdlePetQuality::Normal},      {599, IdlePetQuality::Normal},  {600, IdlePetQuality::JingLiang},
      {849, IdlePetQuality::JingLiang}, {850, IdlePetQuality::YouXiu},  {989, IdlePetQuality::YouXiu},
      {990, IdlePetQuality::ShenHua},   {997, IdlePetQuality::ShenHua}, {998, IdlePetQuality::ChuanShuo},
      {999, IdlePetQuality::ChuanShuo},
  };
  for (const auto& [roll, quality] : table) {
    Script({roll});
    IdlePetData pet;
    // None asks for no fixed quality, so the roll decides.
    pet.RandomQuality(IdlePetQuality::None);
    EXPECT_EQ(pet.m_quality, quality) << roll;
  }
}

TEST_F(IdlePetDataTest, LevelOneHasTheBaseAttributesPlusSkills) {
  IdlePetData pet = MakePet(IdlePetQuality::ChuanShuo, PetType::FeiLong);
  EXPECT_FLOAT_EQ(pet.GetAtk(), 40.0f);
  EXPECT_FLOAT_EQ(pet.GetBj(), 25.0f);
  EXPECT_FLOAT_EQ(pet.GetBjVal(), 200.0f);
  EXPECT_FLOAT_EQ(pet.GetSpeed(), 1.2f);
  EXPECT_EQ(pet.m_baseAtk, 40);
  EXPECT_EQ(pet.m_baseSpeed, 120);

  pet.m_skills = {1, 2, 3, 4, 0, -1, -1, -1};  // speed 20, attack 50 %, crit 50, crit damage 30
  // Attack is scaled, 40 x 1.5 = 60, while the others are added: crit 25 + 50, crit damage 200 +
  // 30, speed (120 + 20) / 100. Empty and locked slots add nothing.
  EXPECT_FLOAT_EQ(pet.GetAtk(), 60.0f);
  EXPECT_FLOAT_EQ(pet.GetBj(), 75.0f);
  EXPECT_FLOAT_EQ(pet.GetBjVal(), 230.0f);
  EXPECT_FLOAT_EQ(pet.GetSpeed(), 1.4f);

  const IdlePetData normal = MakePet(IdlePetQuality::Normal, PetType::She);
  IdlePetData she = normal;
  // The She talent multiplies the base speed of 0.8 by 1.4.
  EXPECT_FLOAT_EQ(she.GetSpeed(), 0.8f * 1.4f);
}

TEST_F(IdlePetDataTest, HigherLevelsAddTheAptitudeTerms) {
  // g = 0.8 and (L - 1) / 99 = 1 at level 100.
  IdlePetData pet = MakePet(IdlePetQuality::Normal, PetType::FeiLong, 100, 800, 500, 200, 200);
  // Added to the Normal base at level 100: attack 10 x 500 x 0.8 = 4000, crit 0.1 x 200 x 0.8 =
  // 16, crit damage 0.6 x 200 x 0.8 = 96.
  EXPECT_FLOAT_EQ(pet.GetAtk(), 10.0f + 4000.0f);
  EXPECT_FLOAT_EQ(pet.GetBj(), 10.0f + 16.0f);
  EXPECT_FLOAT_EQ(pet.GetBjVal(), 100.0f + 96.0f);
  // Speed grows by 0.2 x 200 x 0.8 = 32 points. The aptitude behind it is m_bjValZj, which the
  // ShenHua pet below tells apart from m_bjZj by using 300 and 400.
  EXPECT_FLOAT_EQ(pet.GetSpeed(), (80.0f + 32.0f) / 100.0f);
  pet.m_skills[0] = 2;  // attack +50 % applies to the grown attack
  EXPECT_FLOAT_EQ(pet.GetAtk(), 4010.0f * 1.5f);

  // Level 2 of a ShenHua pet, in single precision as written.
  IdlePetData two = MakePet(IdlePetQuality::ShenHua, PetType::ChouLong, 2, 777, 700, 400, 300);
  const float g = 777.0f / 1000.0f;
  // Compared for exact equality, so the expected value must multiply and divide in the same order
  // as GetAtk; regrouping could change the last bit of the float.
  EXPECT_EQ(two.GetAtk(), 28.0f + g * 7000.0f / 99.0f * 1.0f);
  EXPECT_EQ(two.GetBj(), 18.0f + 0.1f * 400.0f * g / 99.0f * 1.0f);
  EXPECT_EQ(two.GetSpeed(), (110.0f + 0.2f * 300.0f * g / 99.0f * 1.0f) / 100.0f);
}

TEST_F(IdlePetDataTest, AQualityOutsideTheTableKeepsTheStoredBase) {
  IdlePetData pet = MakePet(IdlePetQuality::None, PetType::FeiLong);
  pet.m_baseAtk = 33;
  // Known qualities supply their own base, as the 40 for ChuanShuo shows. None has no row, so 33
  // survives, and level 1 adds no growth.
  EXPECT_FLOAT_EQ(pet.GetAtk(), 33.0f);
  EXPECT_EQ(pet.GetRefresNum(), 0);
  EXPECT_EQ(pet.GetFenNum(), 0);
  EXPECT_EQ(pet.GetPetQualityDes(), "普通");
}

TEST_F(IdlePetDataTest, SlotsUnlockAtEveryTwentyFifthLevel) {
  IdlePetData pet = MakePet(IdlePetQuality::Normal, PetType::FeiLong, 24);
  Script({49});
  // Reaching level 25 turns the first locked slot from -1 to 0. The roll decides on a second one:
  // 49 opens one slot, 50 opens two.
  pet.LvUp();
  EXPECT_EQ(pet.m_lv, 25);
  EXPECT_EQ(pet.m_skills, (std::array<std::int32_t, 8>{0, -1, -1, -1, -1, -1, -1, -1}));
  for (int i = 0; i < 24; ++i) pet.LvUp();  // no draws below 50
  Script({50});
  pet.LvUp();
  EXPECT_EQ(pet.m_lv, 50);
  EXPECT_EQ(pet.m_skills, (std::array<std::int32_t, 8>{0, 0, 0, -1, -1, -1, -1, -1}));

  IdlePetData two = MakePet(IdlePetQuality::Normal, PetType::FeiLong, 24);
  Script({50});
  two.LvUp();
  EXPECT_EQ(two.m_skills, (std::array<std::int32_t, 8>{0, 0, -1, -1, -1, -1, -1, -1}));

  // The last locked slot has no follower; with every slot open no draw happens.
  IdlePetData last = MakePet(IdlePetQuality::Normal, PetType::FeiLong, 174);
  last.m_skills = {3, 3, 3, 3, 3, 3, 3, -1};
  Script({99});
  last.LvUp();
  EXPECT_EQ(last.m_skills[7], 0);
  last.m_lv = 199;
  last.LvUp();
  EXPECT_EQ(last.m_skills, (std::array<std::int32_t, 8>{3, 3, 3, 3, 3, 3, 3, 0}));
}

TEST_F(IdlePetDataTest, LevelPriceAndTopLevel) {
  IdlePetData pet = MakePet(IdlePetQuality::Normal, PetType::FeiLong, 1);
  // A level costs 22 times the table's price for arrow 0 at the same level, so a change to that
  // table moves pet prices too.
  EXPECT_EQ(pet.GetlvNum(), 22 * manager().GetSpendData(0, 1).m_num);
  EXPECT_GT(pet.GetlvNum(), 0);
  pet.m_lv = 498;
  EXPECT_FALSE(pet.IsMaxLv());
  pet.m_lv = 499;
  EXPECT_TRUE(pet.IsMaxLv());
}

TEST_F(IdlePetDataTest, LearningPicksASlotUpToTheLastOpenOne) {
  IdlePetData pet = MakePet(IdlePetQuality::Normal, PetType::FeiLong);
  EXPECT_FALSE(pet.CanLearnSkll());
  EXPECT_FALSE(pet.LearnSkill(2));  // every slot locked

  pet.m_skills = {4, 0, 0, -1, -1, -1, -1, -1};
  {
    auto rec = std::make_shared<RecordingRandom>(std::initializer_list<int>{90, 0});
    // The recording source serves just this block; the Script call after it drives the fixture's
    // source again.
    engine::ScopedRandomSource scope(rec);
    EXPECT_TRUE(pet.LearnSkill(2));  // roll <= 90: any open slot, the learned one may be replaced
    ASSERT_EQ(rec->ranges.size(), 2u);
    EXPECT_EQ(rec->ranges[0], (std::pair<int, int>{0, 100}));
    // Three slots are open, so the index is drawn from 0 to 2. Index 0 overwrites skill 4 although
    // slots 1 and 2 are still empty.
    EXPECT_EQ(rec->ranges[1], (std::pair<int, int>{0, 3}));
    EXPECT_EQ(pet.m_skills[0], 2);
  }
  Script({91});
  EXPECT_TRUE(pet.LearnSkill(3));  // roll 91: the lowest empty slot
  EXPECT_EQ(pet.m_skills, (std::array<std::int32_t, 8>{2, 3, 0, -1, -1, -1, -1, -1}));

  pet.m_skills = {4, 5, 6, -1, -1, -1, -1, -1};  // none empty: one uniform draw
  {
    auto rec = std::make_shared<RecordingRandom>(std::initializer_list<int>{2});
    engine::ScopedRandomSource scope(rec);
    EXPECT_TRUE(pet.LearnSkill(1));
    ASSERT_EQ(rec->ranges.size(), 1u);
    EXPECT_EQ(rec->ranges[0], (std::pair<int, int>{0, 3}));
  }
  EXPECT_EQ(pet.m_skills, (std::array<std::int32_t, 8>{4, 5, 1, -1, -1, -1, -1, -1}));
}

TEST_F(IdlePetDataTest, RebirthAndRefine) {
  IdlePetData pet = MakePet(IdlePetQuality::YouXiu, PetType::FeiLong, 120, 650, 600, 300, 250);
  pet.m_skills = {1, 2, 0, 0, -1, -1, -1, -1};
  pet.ChongSheng();
  EXPECT_EQ(pet.m_lv, 1);
  for (std::int32_t s : pet.m_skills) EXPECT_EQ(s, -1);
  // A YouXiu pet draws m_cj from 600 up to but not including 900, so 899 is the best result. The
  // other three aptitudes must stay as they were.
  Script({899});
  pet.ReserJh();
  EXPECT_EQ(pet.m_cj, 899);
  EXPECT_EQ(pet.m_atkZj, 600);
  EXPECT_EQ(pet.m_bjZj, 300);
  EXPECT_EQ(pet.m_bjValZj, 250);
}

TEST_F(IdlePetDataTest, DamageTalentsAndCrits) {
  // FeiLong: crit 25 + skill 50 + talent 30 beats any roll; the hit is negative.
  IdlePetData fei = MakePet(IdlePetQuality::ChuanShuo, PetType::FeiLong);
  fei.m_skills[0] = 3;
  Script({99});
  EXPECT_EQ(fei.GetDamage(), -80);  // 40 x 200 %

  IdlePetData plain = MakePet(IdlePetQuality::Normal, PetType::She);
  Script({10});
  EXPECT_EQ(plain.GetDamage(), 10);  // crit 10 is not above 10
  // A crit needs the chance to be above the roll, 10 > 9. Crit damage of 100 percent keeps the
  // size at 10, so the sign alone marks the crit.
  Script({9});
  EXPECT_EQ(plain.GetDamage(), -10);

  IdlePetData chou = MakePet(IdlePetQuality::Normal, PetType::ChouLong);
  // The crit roll comes first and the doubling roll second; 50 rules out a crit, so the second
  // number alone decides between 20 and 10.
  Script({50, 39});
  EXPECT_EQ(chou.GetDamage(), 20);
  Script({50, 40});
  EXPECT_EQ(chou.GetDamage(), 10);
  Script({0, 0});
  EXPECT_EQ(chou.GetDamage(), -20);  // critical and doubled
}

TEST_F(IdlePetDataTest, ProjectilesPerShot) {
  IdlePetData two = MakePet(IdlePetQuality::Normal, PetType::ShuangHua);
  Script({0});
  // ShuangHua fires two by its talent. Without the skill the chance of an extra projectile is 0,
  // so even roll 0 adds none.
  EXPECT_EQ(two.GetNum(), 2);
  two.m_skills[0] = 5;  // extra projectile 40 % of the time
  Script({39});
  EXPECT_EQ(two.GetNum(), 3);
  Script({40});
  EXPECT_EQ(two.GetNum(), 2);
  IdlePetData one = MakePet(IdlePetQuality::Normal, PetType::FeiLong);
  Script({0});
  EXPECT_EQ(one.GetNum(), 1);
}

TEST_F(IdlePetDataTest, NamesTextsAndColours) {
  const std::tuple<PetType, const char*, const char*> kinds[] = {
      {PetType::FeiLong, "飞龙", "攻击有30%的几率暴击"},
      {PetType::ChouLong, "丑龙", "有50%的几率造成200%伤害"},
      {PetType::She, "雨田蛇", "攻速额外加成40%"},
      {PetType::ShuangHua, "双头", "每次发射2个子弹"},
  };
  for (const auto& [type, name, des] : kinds) {
    IdlePetData p = MakePet(IdlePetQuality::Normal, type);
    EXPECT_EQ(p.GetName(), name);
    EXPECT_EQ(p.GetDes(), des);
  }
  IdlePetData p = MakePet(IdlePetQuality::ChuanShuo, PetType::FeiLong);
  EXPECT_EQ(p.GetPetQualityDes(), "传说");
  EXPECT_FLOAT_EQ(p.GetPetQualityColr().g, 179.0f / 255.0f);
  IdlePetSkillData book;
  book.m_qua = PetSkillQuality::SJ;
  EXPECT_EQ(book.GetNeedDiamonds(), 200);
  EXPECT_FLOAT_EQ(book.GetColor().r, 250.0f / 255.0f);
  book.m_qua = PetSkillQuality::ChuJi;
  EXPECT_EQ(book.GetNeedDiamonds(), 50);
}

}  // namespace
}  // namespace game::testing

/*
 * Rolls a pet's kind, quality and aptitudes, then derives its combat figures, costs and display
 * texts from them. A table with one row per quality supplies the draw ranges, base values and
 * essence amounts. Init draws in a fixed order, because the aptitude ranges depend on the quality
 * chosen before them. Level, growth and learned skills feed the attribute getters, and GetDamage
 * combines three of those into one hit. Levelling, learning and rebirth all work on one slot
 * array, where -1 is locked, 0 is empty and a positive number is a learned skill id.
 */
#include "game/progression/idle_pet_data.h"

#include <cstdint>
#include <limits>

#include "engine/core/random.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/progression/idle_pet_manager.h"

namespace game {
namespace {

// Per-quality figures: aptitude ranges [min, max), refine cost, breakdown yield, base values.
struct QualityRow {
  std::int32_t cjMin, cjMax, atkMin, atkMax, bjMin, bjMax, bjValMin, bjValMax;
  std::int32_t refresh, fen;
  std::int32_t baseAtk, baseBj, baseBjVal, baseSpeed;
};

// Row() indexes this table by quality minus 1, so the rows must stay in the order of the quality
// values 1 to 5.
constexpr QualityRow kRows[] = {
    {500, 800, 390, 690, 0, 300, 100, 300, 300, 10, 10, 10, 100, 80},      // Normal
    {500, 800, 525, 725, 80, 380, 150, 350, 500, 20, 15, 12, 120, 90},     // JingLiang
    {600, 900, 580, 780, 150, 450, 200, 400, 900, 30, 20, 15, 140, 100},   // YouXiu
    {600, 900, 650, 850, 320, 620, 270, 470, 1500, 40, 28, 18, 168, 110},  // ShenHua
    {700, 1000, 710, 910, 450, 750, 300, 500, 2500, 50, 40, 25, 200, 120}  // ChuanShuo
};
// Gives callers of RowOrNone zero costs and zero ranges for a quality that has no row.
constexpr QualityRow kNoRow = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

const QualityRow* Row(IdlePetQuality q) {
  const auto v = static_cast<std::int32_t>(q);
  // The bound 5 matches the number of rows; another quality needs both a new row and a higher
  // bound here.
  if (v < 1 || v > 5) return nullptr;
  return &kRows[v - 1];
}
const QualityRow& RowOrNone(IdlePetQuality q) {
  const QualityRow* row = Row(q);
  return row != nullptr ? *row : kNoRow;
}

constexpr IdleColor Rgb(int r, int g, int b) {
  return IdleColor{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                   1.0f};
}

}  // namespace

std::int32_t IdlePetSkillData::GetNeedDiamonds() const {
  switch (m_qua) {
    case PetSkillQuality::ChuJi: return 50;
    case PetSkillQuality::ZhongJi: return 100;
    case PetSkillQuality::GaoJi: return 150;
    case PetSkillQuality::SJ: return 200;
  }
  // Reached when m_qua holds a value that is none of the four enumerators.
  return 0;
}

IdleColor IdlePetSkillData::GetColor() const {
  switch (m_qua) {
    case PetSkillQuality::ChuJi: return IdleColor::White();
    case PetSkillQuality::ZhongJi: return Rgb(35, 243, 6);
    case PetSkillQuality::GaoJi: return Rgb(30, 108, 233);
    case PetSkillQuality::SJ: return Rgb(250, 46, 18);
  }
  return IdleColor::White();
}

void IdlePetData::Init(IdlePetQuality qua) {
  m_lv = 1;
  RandomType();
  // Must run before RandomValue, which picks its ranges by m_quality.
  RandomQuality(qua);
  RandomValue();
  m_skills.fill(kSlotLocked);
}

// The upper bound is exclusive, so this draws 1 to 4, the kinds that LoadData accepts and
// SetFigure maps to figures 0 to 3.
void IdlePetData::RandomType() { m_type = static_cast<PetType>(engine::Random::Range(1, 5)); }

void IdlePetData::RandomQuality(IdlePetQuality qua) {
  const int r = engine::Random::Range(0, 1000);
  // The limits are cumulative over draws of 0 to 999: 600 to 849 are 250 draws, so 25 %, and 998
  // and 999 leave 0.2 % for ChuanShuo.
  if (r < 600) {
    m_quality = IdlePetQuality::Normal;
  } else if (r < 850) {
    m_quality = IdlePetQuality::JingLiang;
  } else if (r < 990) {
    m_quality = IdlePetQuality::YouXiu;
  } else if (r < 998) {
    m_quality = IdlePetQuality::ShenHua;
  } else {
    m_quality = IdlePetQuality::ChuanShuo;
  }
  if (qua != IdlePetQuality::None) m_quality = qua;
}

void IdlePetData::RandomValue() {
  const QualityRow& row = RowOrNone(m_quality);
  m_cj = engine::Random::Range(row.cjMin, row.cjMax);
  m_atkZj = engine::Random::Range(row.atkMin, row.atkMax);
  m_bjZj = engine::Random::Range(row.bjMin, row.bjMax);
  m_bjValZj = engine::Random::Range(row.bjValMin, row.bjValMax);
}

// Base attack plus a share that grows with level, then raised by the PetAtk skills as a
// percentage. The share is zero at level 1 and complete at level 100, where (m_lv - 1) / 99 is 1.
// A Normal pet with growth 500 and strength 390 has 10 + 0.5 * 3900 = 1960 at level 100; skills
// worth 10 make that 2156.
float IdlePetData::GetAtk() {
  if (const QualityRow* row = Row(m_quality)) m_baseAtk = row->baseAtk;
  const float g = static_cast<float>(m_cj) / 1000.0f;
  const float a = static_cast<float>(m_baseAtk) +
                  g * static_cast<float>(10 * std::int64_t{m_atkZj}) / 99.0f * static_cast<float>(m_lv - 1);
  return a * (1.0f + static_cast<float>(GetSkillIns(PetIns::PetAtk)) / 100.0f);
}

// Same level curve as GetAtk, but skills add percentage points instead of multiplying. A Normal
// pet with growth 800 and agility 200 reaches 10 + 0.1 * 200 * 0.8 = 26 at level 100.
float IdlePetData::GetBj() {
  if (const QualityRow* row = Row(m_quality)) m_baseBj = row->baseBj;
  const float g = static_cast<float>(m_cj) / 1000.0f;
  return static_cast<float>(m_baseBj) + 0.1f * static_cast<float>(m_bjZj) * g / 99.0f * static_cast<float>(m_lv - 1) +
         static_cast<float>(GetSkillIns(PetIns::PetBj));
}

// Grows from m_bjZj like the crit rate, with factor 0.6. The pet with growth 800 and agility 200
// reaches 100 + 0.6 * 200 * 0.8 = 196 at level 100, which GetDamage applies as 1.96 times the
// attack.
float IdlePetData::GetBjVal() {
  if (const QualityRow* row = Row(m_quality)) m_baseBjValue = row->baseBjVal;
  const float g = static_cast<float>(m_cj) / 1000.0f;
  return static_cast<float>(m_baseBjValue) +
         0.6f * static_cast<float>(m_bjZj) * g / 99.0f * static_cast<float>(m_lv - 1) +
         static_cast<float>(GetSkillIns(PetIns::PetBjValue));
}

// The sum is in percent and the division by 100 turns it into a playback factor. A Normal pet with
// growth 500 and technique 200 has (80 + 20) / 100 = 1.0 at level 100, or 1.4 for kind She.
float IdlePetData::GetSpeed() {
  if (const QualityRow* row = Row(m_quality)) m_baseSpeed = row->baseSpeed;
  const float g = static_cast<float>(m_cj) / 1000.0f;
  float speed = (static_cast<float>(m_baseSpeed) +
                 0.2f * static_cast<float>(m_bjValZj) * g / 99.0f * static_cast<float>(m_lv - 1) +
                 static_cast<float>(GetSkillIns(PetIns::Speed))) /
                100.0f;
  if (m_type == PetType::She) speed *= 1.4f;
  return speed;
}

float IdlePetData::GetBaseSpeed() const { return 100.0f + 0.3f * static_cast<float>(m_lv); }

std::int32_t IdlePetData::GetDamage() {
  float a = GetAtk();
  float c = GetBj();
  if (m_type == PetType::FeiLong) c += 30.0f;
  const float v = GetBjVal();
  // The draw is 0 to 99, so a rate of 26 wins on 0 to 25, and a rate above 99 wins on every draw.
  // Dividing by -100 applies the crit percentage and sets the sign that marks a critical hit:
  // attack 1960 at 196 % gives about -3841.
  if (c > static_cast<float>(engine::Random::Range(0, 100))) a = a * (v / -100.0f);
  // Doubling comes after the crit step and keeps its sign, so a critical hit can double too. Other
  // kinds stop at the type test and use up no draw.
  if (m_type == PetType::ChouLong && engine::Random::Range(0, 100) < 40) a = 2.0f * a;
  return TruncToInt32(a);
}

std::int32_t IdlePetData::GetNum() const {
  std::int32_t n = 1;
  if (m_type == PetType::ShuangHua) ++n;
  // The PetArrow sum is a chance in percent for one more projectile; at 100 or above it succeeds
  // on every draw.
  if (engine::Random::Range(0, 100) < GetSkillIns(PetIns::PetArrow)) ++n;
  return n;
}

std::int32_t IdlePetData::GetSkillIns(PetIns type) const {
  std::int32_t sum = 0;
  IdlePetManager* roster = IdlePetManager::Existing();
  if (roster == nullptr) roster = &IdlePetManager::GetInstance();
  for (std::int32_t id : m_skills) {
    // Skips locked (-1) and empty (0) slots. A skill learned in two slots is added twice.
    if (id < 1) continue;
    const IdlePetSkillData* skill = roster->GetSkillBySkillId(id);
    if (skill != nullptr && skill->m_ins == type) sum = SaturatingAdd(sum, skill->value);
  }
  return sum;
}

// Each multiple of 25 opens one or two slots, so all eight are open by level 100 at the earliest
// and level 200 at the latest. The level is not capped here; callers stop at IsMaxLv, since
// LoadData refuses levels above 499.
void IdlePetData::LvUp() {
  ++m_lv;
  if (m_lv % kUnlockStep != 0) return;
  int lowest = -1;
  for (int i = 0; i < kSlotCount; ++i) {
    if (m_skills[i] == kSlotLocked) {
      lowest = i;
      break;
    }
  }
  if (lowest < 0) return;
  const int r = engine::Random::Range(0, 100);
  m_skills[lowest] = kSlotEmpty;
  // Slots unlock in order, so the next one is locked too; never overwrite a learned skill.
  if (r >= 50 && lowest + 1 < kSlotCount && m_skills[lowest + 1] == kSlotLocked) m_skills[lowest + 1] = kSlotEmpty;
}

std::int32_t IdlePetData::GetlvNum() const {
  const std::int64_t price = IdleManager::GetInstance().GetSpendData(0, m_lv).m_num;
  // The product is formed in 64 bits so that it can pass the 32-bit limit before the clamp: a
  // price of 100,000,000 gives 2,200,000,000 and returns 2,147,483,647.
  const std::int64_t total = 22 * price;
  if (total > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (total < 0) return 0;
  return static_cast<std::int32_t>(total);
}

bool IdlePetData::CanUnlock() const {
  for (std::int32_t s : m_skills) {
    if (s == kSlotEmpty) return true;
  }
  return false;
}

bool IdlePetData::CanLearnSkll() const {
  for (std::int32_t s : m_skills) {
    if (s >= 0) return true;
  }
  return false;
}

// With every unlocked slot filled, a random learned skill is replaced. With an empty slot left, 91
// draws in 100 still pick among all unlocked slots, and the other 9 take the first empty one. With
// slot 0 learned and slot 1 empty, the old skill is lost in 91 % * 1/2 = 45.5 % of cases.
bool IdlePetData::LearnSkill(std::int32_t skillid) {
  if (skillid < 1 || !CanLearnSkll()) return false;
  int last = 0;
  for (int i = 0; i < kSlotCount; ++i) {
    if (m_skills[i] >= 0) last = i;
  }
  int target = 0;
  if (CanUnlock()) {
    const int r = engine::Random::Range(0, 100);
    if (r <= 90) {
      target = engine::Random::Range(0, last + 1);
    } else {
      for (int i = 0; i < kSlotCount; ++i) {
        if (m_skills[i] == kSlotEmpty) {
          target = i;
          break;
        }
      }
    }
  } else {
    target = engine::Random::Range(0, last + 1);
  }
  // Unlocked slots are contiguous from 0, so the target is never a locked slot.
  if (m_skills[target] < 0) return false;
  m_skills[target] = skillid;
  return true;
}

// Kind, quality and aptitudes stay, so the pet grows along the same curve again.
void IdlePetData::ChongSheng() {
  m_lv = 1;
  m_skills.fill(kSlotLocked);
}

void IdlePetData::ReserJh() {
  const QualityRow& row = RowOrNone(m_quality);
  m_cj = engine::Random::Range(row.cjMin, row.cjMax);
}

bool IdlePetData::AptitudesPossible() const {
  const QualityRow* row = Row(m_quality);
  const auto within = [](std::int32_t v, std::int32_t min, std::int32_t max) { return v >= min && v <= max; };
  // Draws are [min, max); the store-review pet is drawn up to the maxima themselves.
  return row != nullptr && within(m_cj, row->cjMin, row->cjMax) && within(m_atkZj, row->atkMin, row->atkMax) &&
         within(m_bjZj, row->bjMin, row->bjMax) && within(m_bjValZj, row->bjValMin, row->bjValMax);
}

// RowOrNone makes these getters return 0 for a quality without a row.
std::int32_t IdlePetData::GetRefresNum() const { return RowOrNone(m_quality).refresh; }
std::int32_t IdlePetData::GetFenNum() const { return RowOrNone(m_quality).fen; }

std::int32_t IdlePetData::GetCjZjMin() const { return RowOrNone(m_quality).cjMin; }
std::int32_t IdlePetData::GetCjZjMax() const { return RowOrNone(m_quality).cjMax; }
std::int32_t IdlePetData::GetAtkZjMin() const { return RowOrNone(m_quality).atkMin; }
std::int32_t IdlePetData::GetAtkZjMax() const { return RowOrNone(m_quality).atkMax; }
std::int32_t IdlePetData::GetBjZjMin() const { return RowOrNone(m_quality).bjMin; }
std::int32_t IdlePetData::GetBjZjMax() const { return RowOrNone(m_quality).bjMax; }
std::int32_t IdlePetData::GetBjValZjMin() const { return RowOrNone(m_quality).bjValMin; }
std::int32_t IdlePetData::GetBjValZjMax() const { return RowOrNone(m_quality).bjValMax; }

std::string IdlePetData::GetName() const {
  switch (m_type) {
    case PetType::FeiLong: return "飞龙";
    case PetType::ChouLong: return "丑龙";
    case PetType::She: return "雨田蛇";
    case PetType::ShuangHua: return "双头";
  }
  return "";
}

std::string IdlePetData::GetDes() const {
  switch (m_type) {
    case PetType::FeiLong: return "攻击有30%的几率暴击";
    case PetType::ChouLong: return "有50%的几率造成200%伤害";
    case PetType::She: return "攻速额外加成40%";
    case PetType::ShuangHua: return "每次发射2个子弹";
  }
  return "";
}

std::string IdlePetData::GetPetQualityDes() const {
  switch (m_quality) {
    case IdlePetQuality::JingLiang: return "精良";
    case IdlePetQuality::YouXiu: return "优秀";
    case IdlePetQuality::ShenHua: return "神话";
    case IdlePetQuality::ChuanShuo: return "传说";
    default: return "普通";
  }
}

IdleColor IdlePetData::GetPetQualityColr() const {
  switch (m_quality) {
    case IdlePetQuality::JingLiang: return Rgb(35, 243, 6);
    case IdlePetQuality::YouXiu: return Rgb(30, 108, 233);
    case IdlePetQuality::ShenHua: return Rgb(250, 46, 18);
    case IdlePetQuality::ChuanShuo: return Rgb(250, 179, 18);
    default: return IdleColor::White();
  }
}

}  // namespace game

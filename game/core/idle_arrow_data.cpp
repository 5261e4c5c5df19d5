/*
 * Holds the behaviour of one arrow type: its cool-down, its attack figures and the paid re-rolling
 * of its bonus slots. IsBuffUnlocked decides which slots count, and the bonus sums, the attack
 * figures and the reset prices build on it. Weapon and rune bonuses come from BattleBonusLink and
 * are added to the slots' own. For a re-roll, the CanReset checks come first, then the payment,
 * then the change to the slots.
 */
#include "game/core/idle_arrow_data.h"

#include <cmath>

#include "engine/core/random.h"
#include "game/core/battle_bonus_link.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"

namespace game {
namespace {

constexpr std::int32_t kResetOneBase = 25;
constexpr std::int32_t kResetOnePerLock = 35;

void Refuse(const char* text) { IdleManager::GetInstance().ShowMsg(text, IdleColor::Red()); }

}  // namespace

void IdleArrowData::Tick(float frameTime) {
  // While the arrow is ready the timer stands still, so waiting time is not saved up for the next
  // cool-down.
  if (IsCanUse) return;
  m_timer += frameTime;
  if (m_timer >= GetCD()) {
    m_timer = 0.0;
    IsCanUse = true;
  }
}

// The two reductions add up before they apply, and they use different units: slotCd is a fraction,
// weaponCd a percentage. A base of 10 with slotCd 0.1 and weaponCd 20 gives 10 - 10 * 0.3, about
// 7.
double IdleArrowData::CoolDown(double baseCd, double slotCd, float weaponCd) {
  const float weaponShare = weaponCd / 100.0f;
  return baseCd - baseCd * (slotCd + static_cast<double>(weaponShare));
}

double IdleArrowData::GetCD() const {
  return CoolDown(m_cd, GetBuffCd(), BattleBonusLink::Get().WeaponBonus(insType::CD, 0));
}

// Runs from 0 just after use up to 1 when the time has passed.
float IdleArrowData::GetCDValue() const {
  const double cd = GetCD();
  if (cd <= 0.0) return 0.0f;  // no cool-down: always ready, nothing left to show (not NaN)
  return 1.0f - static_cast<float>(m_timer / cd);
}

std::string IdleArrowData::GetCdStr() const { return std::to_string(TruncToInt32(GetCD() - m_timer)); }

// Does not check IsCanUse itself; a call during the cool-down starts it afresh.
void IdleArrowData::UseSkill() {
  m_timer = 0.0;
  IsCanUse = false;
}

Buff* IdleArrowData::GetBuff(int index) {
  if (index < 0 || index >= static_cast<int>(m_buff.size())) return nullptr;
  return &m_buff[index];
}

const Buff* IdleArrowData::GetBuff(int index) const {
  if (index < 0 || index >= static_cast<int>(m_buff.size())) return nullptr;
  return &m_buff[index];
}

// Slot 0 is open as soon as the arrow is unlocked, slot 1 from level 20 and slot 2 from level 40.
bool IdleArrowData::IsBuffUnlocked(int index) const {
  return IsUnlock && index >= 0 && index < static_cast<int>(m_buff.size()) && Lev >= 20 * index;
}

// Adds the slot values as they stand, whereas SumOpenShares treats them as percentages of a given
// value: open slots of 10 and 5 give 15 here, but about 30 there for a value of 200.
double IdleArrowData::SumOpen(insType type) const {
  double sum = 0.0;
  for (int i = 0; i < static_cast<int>(m_buff.size()); ++i) {
    if (IsBuffUnlocked(i) && m_buff[i].type == static_cast<std::int32_t>(type)) sum += m_buff[i].value;
  }
  return sum;
}

double IdleArrowData::SumOpenShares(insType type, double value) const {
  double sum = 0.0;
  for (int i = 0; i < static_cast<int>(m_buff.size()); ++i) {
    if (IsBuffUnlocked(i) && m_buff[i].type == static_cast<std::int32_t>(type)) {
      const float share = static_cast<float>(m_buff[i].value) / 100.0f;
      sum += static_cast<double>(share) * value;
    }
  }
  return sum;
}

double IdleArrowData::GetBuffAtk(double value) const { return SumOpenShares(insType::Atk, value); }
double IdleArrowData::GetMainMoney(double value) const { return SumOpenShares(insType::Money, value); }

double IdleArrowData::GetBuffBjRate() const { return SumOpen(insType::Bj); }
double IdleArrowData::GetBuffBjValue() const { return SumOpen(insType::BjVal); }
double IdleArrowData::GetBuffCd() const { return SumOpen(insType::CD); }

double IdleArrowData::GetMainDamage() const {
  double last = 0.0;
  for (int i = 0; i < static_cast<int>(m_buff.size()); ++i) {
    // Later slots overwrite earlier ones, so the last open FinAtk slot counts alone; these bonuses
    // do not add up.
    if (IsBuffUnlocked(i) && m_buff[i].type == static_cast<std::int32_t>(insType::FinAtk)) last = m_buff[i].value;
  }
  return last;
}

const IdleArrowData::Bonuses& IdleArrowData::CurrentBonuses() { return BattleBonusLink::Get(); }

float IdleArrowData::Weapon(const Bonuses& b, insType type, std::int32_t value) const {
  return b.WeaponBonus(type, value);
}

float IdleArrowData::Rune(const Bonuses& b, insType type, std::int32_t value) const {
  return b.RuneBonus(static_cast<std::int32_t>(m_type), type, value);
}

std::int32_t IdleArrowData::GetRealAtk(std::int32_t id) const {
  const Bonuses& b = CurrentBonuses();
  const std::int32_t a = IdleManager::GetInstance().GetSpendData(id, Lev).m_atk;
  // Level 10 adds 158 (10^2.2 is about 158.5). The power is truncated before it joins the sum, and
  // the sum is truncated once more at the end.
  const std::int32_t strengthening = TruncToInt32(std::pow(static_cast<float>(m_qhLv), 2.2f));
  const double damageArrow = m_type == ArrowType::伤害箭 ? static_cast<double>(static_cast<float>(a) * 0.2f) : 0.0;
  const double result = GetBuffAtk(a) + (static_cast<double>(a) + strengthening) + damageArrow +
                        Weapon(b, insType::Atk, a) + Rune(b, insType::Atk, a);
  return TruncToInt32(result);
}

std::int32_t IdleArrowData::GetRealBj() const { return RealBj(CurrentBonuses()); }
std::int32_t IdleArrowData::GetRealBjValue() const { return RealBjValue(CurrentBonuses()); }
std::int32_t IdleArrowData::GetRealOtherDamge() const { return RealOtherDamge(CurrentBonuses()); }

// Takes the bonuses as a parameter so that GetDamage can use one fetched set for its whole
// calculation; the public getter fetches its own.
std::int32_t IdleArrowData::RealBj(const Bonuses& b) const {
  const double result = m_bjL + GetBuffBjRate() + (m_type == ArrowType::无尽刃 ? 10.0 : 0.0) +
                        Weapon(b, insType::Bj, 0) + Rune(b, insType::Bj, 0);
  return TruncToInt32(result);
}

std::int32_t IdleArrowData::RealBjValue(const Bonuses& b) const {
  const double result = m_bjSh + GetBuffBjValue() + (m_type == ArrowType::无尽刃 ? 50.0 : 0.0) +
                        Weapon(b, insType::BjVal, 0) + Rune(b, insType::BjVal, 0);
  return TruncToInt32(result);
}

std::int32_t IdleArrowData::RealOtherDamge(const Bonuses& b) const {
  return TruncToInt32(GetMainDamage() + Rune(b, insType::FinAtk, 0));
}

double IdleArrowData::GetDamage(std::int32_t atk) const {
  const Bonuses& b = CurrentBonuses();
  const float q = static_cast<float>(m_qhLv);
  const std::int32_t strengthening = TruncToInt32(q * q);
  const double damageArrow = m_type == ArrowType::伤害箭 ? static_cast<double>(static_cast<float>(atk) * 0.2f) : 0.0;
  double base = GetBuffAtk(atk) + (static_cast<double>(atk) + strengthening) + damageArrow +
                Weapon(b, insType::Atk, atk) + Rune(b, insType::Atk, atk);
  const int r = engine::Random::Range(0, 100);
  // A critical hit turns the sign: a base of 200 with a RealBjValue of 150 becomes -300. The
  // doubling below keeps that sign.
  if (r < RealBj(b)) base = base * (RealBjValue(b) / -100.0);
  if (m_type == ArrowType::幸运箭) {
    const int r2 = engine::Random::Range(0, 100);
    // This second roll is independent of the critical one, so both can apply to the same shot.
    if (r2 < 30) base = 2.0 * base;
  }
  const float finalShare = static_cast<float>(RealOtherDamge(b)) / 100.0f;
  // The final share applies last, on top of the critical and lucky factors: a base of 200 with a
  // RealOtherDamge of 25 gives 250.
  return base + base * static_cast<double>(finalShare);
}

// Each open slot that is held back from re-rolling raises the price: two of them cost 25 + 2 * 35
// = 95.
std::int32_t IdleArrowData::GetResetOneMoney() const {
  std::int32_t locked = 0;
  for (int i = 0; i < static_cast<int>(m_buff.size()); ++i) {
    if (IsBuffUnlocked(i) && !m_buff[i].IsUnLockReset) ++locked;
  }
  return kResetOneBase + kResetOnePerLock * locked;
}

// IsUnLockReset set to true means that a re-roll may change the slot. An index out of range counts
// as locked.
bool IdleArrowData::IsResetLocked(int index) const {
  const Buff* buff = GetBuff(index);
  return buff == nullptr || !buff->IsUnLockReset;
}

void IdleArrowData::ChangeResetLock(int index) {
  if (Buff* buff = GetBuff(index)) buff->IsUnLockReset = !buff->IsUnLockReset;
}

void IdleArrowData::UnlockAllResetLock() {
  for (int i = 0; i < static_cast<int>(m_buff.size()); ++i) {
    if (IsBuffUnlocked(i)) m_buff[i].IsUnLockReset = true;
  }
}

// Returns slot indices, not slots: those that are open and may be re-rolled, which is the set
// ResetOne draws from.
std::vector<std::int32_t> IdleArrowData::GetUnlockBuff() const {
  std::vector<std::int32_t> open;
  for (int i = 0; i < static_cast<int>(m_buff.size()); ++i) {
    if (IsBuffUnlocked(i) && m_buff[i].IsUnLockReset) open.push_back(i);
  }
  return open;
}

bool IdleArrowData::CanResetOne(bool needLog) const {
  // The price is tested before the slots, so a player short of both sees the currency message.
  // With needLog false the check shows no message of its own.
  if (!IdleResManager::GetInstance().HasEncough(IdleResType::Diamon, GetResetOneMoney())) {
    if (needLog) Refuse("货币不足");
    return false;
  }
  if (!GetUnlockBuff().empty()) return true;
  if (needLog) Refuse("无可用条目");
  return false;
}

bool IdleArrowData::CanResetAll(bool needLog) const {
  if (!IdleResManager::GetInstance().HasEncough(IdleResType::Diamon, kResetAllPrice)) {
    if (needLog) Refuse("货币不足");
    return false;
  }
  for (int i = 0; i < static_cast<int>(m_buff.size()); ++i) {
    // A single open slot that is held back blocks the whole reset; calling UnlockAllResetLock
    // first removes this obstacle.
    if (IsBuffUnlocked(i) && !m_buff[i].IsUnLockReset) {
      if (needLog) Refuse("有锁定的条目");
      return false;
    }
  }
  return true;
}

void IdleArrowData::ResetOne() {
  if (!CanResetOne(true)) return;
  IdleResManager::GetInstance().SpendCostItem(IdleResType::Diamon, GetResetOneMoney());
  const std::vector<std::int32_t> open = GetUnlockBuff();
  // CanResetOne has already refused an empty list, so there is at least one index to draw.
  const int pick = engine::Random::Range(0, static_cast<int>(open.size()));
  m_buff[open[pick]].Reset();
}

void IdleArrowData::ResetAll() {
  if (!CanResetAll(true)) return;
  IdleResManager::GetInstance().SpendCostItem(IdleResType::Diamon, kResetAllPrice);
  for (Buff& buff : m_buff) {
    if (buff.IsUnLockReset) buff.Reset();
  }
}

}  // namespace game

/*
 * Answers what a weapon is worth, what its next level costs and where it stops, from its kind and
 * current level. Formula kinds switch from their tables to a linear rule at level 10, while the
 * others stay on their tables throughout.
 */
#include "game/progression/weapon_config_data.h"

namespace game {

bool WeaponConfigData::UsesFormula(WeaponType type) {
  return type == WeaponType::攻击神器 || type == WeaponType::暴击伤害神器;
}

std::int32_t WeaponConfigData::TableAt(const std::vector<std::int32_t>& table, std::int32_t lev) {
  // Testing lev < 1 first keeps a zero or negative level from turning into a huge unsigned index.
  if (lev < 1 || static_cast<std::size_t>(lev) > table.size()) return 0;
  return table[static_cast<std::size_t>(lev - 1)];
}

std::int32_t WeaponConfigData::GetValue() const {
  // At level 10 the value is 2 * 10 + 20 = 40, and at level 9 it is still the ninth table entry.
  if (UsesFormula(m_typ) && m_curLev >= kFormulaFromLev) return 2 * m_curLev + 20;
  return TableAt(m_value, m_curLev);
}

std::int32_t WeaponConfigData::GetNeedNum() const {
  if (UsesFormula(m_typ) && m_curLev >= kFormulaFromLev) return 2000 * m_curLev + 1000;
  return TableAt(m_levValu, m_curLev);
}

std::int32_t WeaponConfigData::GetTopLev() const { return UsesFormula(m_typ) ? kFormulaTopLev : m_maxLev; }

std::string WeaponConfigData::GetDes() const {
  const std::int32_t number = UsesFormula(m_typ) ? m_curLev + 1 : TableAt(m_value, m_curLev);
  return m_des + std::to_string(number) + "%";
}

}  // namespace game

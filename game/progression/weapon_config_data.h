#pragma once
// One weapon (artifact): authored kind, texts and per-level tables of value and kill-point cost,
// and the player's level in it. The game changes only m_curLev and isUnlock. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "game/vocabulary/idle_types.h"

namespace game {

class WeaponConfigData {
 public:
  // Kinds 攻击神器 and 暴击伤害神器 follow a formula from this level on and stop at kFormulaTopLev.
  static constexpr std::int32_t kFormulaFromLev = 10;
  static constexpr std::int32_t kFormulaTopLev = 100;

  // The kind follows the level formula (攻击神器, 暴击伤害神器).
  [[nodiscard]] static bool UsesFormula(WeaponType type);

  // Value at the current level: 2 L + 20 for the formula kinds from level 10, else m_value[L-1].
  // 0 when the table has no entry for the level.
  [[nodiscard]] std::int32_t GetValue() const;
  // Kill points from the current level to the next: 2000 L + 1000 for the formula kinds from
  // level 10, else m_levValu[L-1]. 0 when the table has no entry for the level.
  [[nodiscard]] std::int32_t GetNeedNum() const;
  void LvUp() { ++m_curLev; }
  // The kind's top level: 100 for the formula kinds, m_maxLev for every other kind.
  [[nodiscard]] std::int32_t GetTopLev() const;
  [[nodiscard]] bool IsMaxLv() const { return m_curLev >= GetTopLev(); }
  // m_des + number + "%": the next level for the formula kinds, the table value otherwise.
  [[nodiscard]] std::string GetDes() const;

  std::int32_t m_id = 0;
  std::string m_name;
  std::string m_des;
  std::string m_lockDes;
  WeaponType m_typ = WeaponType::NONE;
  std::string m_icon;
  std::vector<std::int32_t> m_levValu;  // entry L-1: cost from level L to L+1
  std::int32_t m_maxLev = 1;
  std::vector<std::int32_t> m_value;  // entry L-1: value at level L
  std::int32_t m_curLev = 1;
  bool isUnlock = false;

 private:
  [[nodiscard]] static std::int32_t TableAt(const std::vector<std::int32_t>& table, std::int32_t lev);
};

}  // namespace game

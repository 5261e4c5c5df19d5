#pragma once
// One owned rune: its design, its level (1 to 5) and where it is socketed (arrow kind 0 to 6
// and socket 0 to 5, or -1 and -1 in the inventory). Main thread.

#include <cstdint>
#include <string>

#include "game/vocabulary/idle_types.h"

namespace game {

struct IdleFwConfigData;

class IdleFwData {
 public:
  static constexpr std::int32_t kMaxLv = 5;

  // From the design (IdleFwManager::GetFwConfigById); quality 0 and attribute 0 (no bonus, no
  // yield) for a design the catalogue does not hold.
  [[nodiscard]] FwQuality GetQuality() const;
  [[nodiscard]] insType GetInsType() const;
  // value + value (m_lv - 1) 0.5: the product on whole numbers, halved as a float.
  [[nodiscard]] float GetValue() const;
  // Design name + "lv." + m_lv.
  [[nodiscard]] std::string GetName() const;
  // "攻击+", "暴击率+", "暴击伤害+" or "最终伤害+", then GetValue() and "%"; empty for any other
  // attribute.
  [[nodiscard]] std::string GetDes() const;
  void UpLv() { ++m_lv; }
  [[nodiscard]] bool IsEquipped() const { return m_arrowId != -1; }

  std::int32_t m_id = 0;
  std::int32_t m_arrowId = -1;
  std::int32_t m_arrowIdx = -1;
  std::int32_t m_lv = 1;

 private:
  [[nodiscard]] const IdleFwConfigData* Design() const;
};

}  // namespace game

#pragma once
// The player's pet operations as the pet screens press them: level up, refine, rebirth, learn
// a skill, deploy, release, break down by quality and the automatic-breakdown toggles. Each
// checks its conditions in order, shows the first refusal as a red toast and then changes
// nothing. Main thread.

#include <array>
#include <cstdint>

#include "game/vocabulary/idle_types.h"

namespace game {

class PetRules {
 public:
  // Toggles of the main pet screen for Normal, JingLiang, YouXiu and ShenHua.
  using QualityToggles = std::array<bool, 4>;

  // Levels up pet `petIdx` for GetlvNum() gold: "已达到最高级!", "金币不足!".
  static bool UpLv(std::int32_t petIdx);
  // Re-rolls the growth of pet `petIdx` for GetRefresNum() essence: "精华不足!".
  static bool RefreshCj(std::int32_t petIdx);
  // Rebirth of the battle pet for one rebirth pill: "重生丹不足!".
  static bool Resetlv();
  // The battle pet learns the book kind at catalogue position `bookIdx`: "技能书不足",
  // "技能槽不解锁", "钻石不足!". Pays the diamonds, uses one book and writes the save file.
  static bool LearnSkill(std::int32_t bookIdx);
  // Deploys the selected pet; the selection is cleared. Nothing without a selection (-1).
  static bool ChuZhanBattle(std::int32_t& selection);
  // Releases the selected pet ("至少有1宠物"; the battle pet is refused); the selection is
  // cleared either way. Nothing without a selection (-1).
  static bool FangSheng(std::int32_t& selection);
  // Breaks down every quality whose toggle is on; the selection is cleared. Returns the
  // essence granted.
  static std::int32_t FenJie(const QualityToggles& toggles, std::int32_t& selection);
  // The roster screen's breakdown of one quality; the selection is cleared. Returns the
  // essence granted.
  static std::int32_t FenJieQuality(IdlePetQuality quality, std::int32_t& selection);
  // Flips toggle `idx` (0..3); the automatic breakdown of quality idx + 1 follows it.
  static void SelectFen(std::int32_t idx, QualityToggles& toggles);
};

}  // namespace game

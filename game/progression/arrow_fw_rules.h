#pragma once
// The arrow screen's rune tab as rules: the rune arrow and the two selections (an inventory
// rune or a socket, -1 for none) and the operations on them: select the arrow, draw one or ten,
// socket, unsocket, upgrade, break down one or a whole quality. Checks in order, red toasts
// through IdleManager::ShowMsg (success included). Main thread.

#include <cstdint>

#include "game/vocabulary/idle_types.h"

namespace game {

class ArrowFwRules {
 public:
  static constexpr std::int32_t kFwTabLevel = 100;
  static constexpr std::int32_t kDrawOnePrice = 50;
  static constexpr std::int32_t kDrawTenPrice = 450;
  static constexpr const char* kFwTabLocked = "箭矢等级达到100级解锁符文！";
  static constexpr const char* kArrowLocked = "箭矢未解锁!";
  static constexpr const char* kDrawn = "抽取成功";
  static constexpr const char* kNoDiamonds = "钻石不足";
  static constexpr const char* kMaxLevel = "等级已满!";
  static constexpr const char* kNoKaHun = "卡魂不足";

  // The runes tab opens for an arrow at level 100 or more; otherwise kFwTabLocked is shown.
  static bool CanOpenFwTab(std::int32_t arrowId);
  // Card soul for upgrading a rune of level `lv`: 10 lv (10, 20, 30, 40).
  [[nodiscard]] static std::int32_t UpFwCost(std::int32_t lv) { return lv * 10; }

  // OnSelectArrowFw: refused with kArrowLocked unless the arrow is unlocked and at level 100 or
  // more; otherwise logs "选择箭矢" + id, makes it the rune arrow and clears both selections.
  bool OnSelectArrowFw(std::int32_t id);
  // A row of the inventory list: selects inventory position `id`, clears the socket.
  void ClickUnEquipFw(std::int32_t id);
  // A socket of the rune arrow: selects socket `arroIdx`, clears the inventory rune.
  void ClickEquipFw(std::int32_t arroIdx);

  // Draw one (50 diamonds) or ten (450): refused with kNoDiamonds; otherwise spends, draws,
  // clears the selections and shows kDrawn. Also refused, with nothing spent and "出问题了!!!"
  // in the log, while the catalogue lacks a quality.
  bool OnChouKaOne();
  bool OnChouKaTen();
  // Sockets the selected inventory rune into the rune arrow (kNoSocket when full); clears the
  // selections. False when nothing was socketed.
  bool EquipFw();
  // Returns the rune of the selected socket to the inventory; clears the selections.
  void UnEquipFw();
  // Upgrades the selected inventory rune, or the rune in the selected socket: kMaxLevel at level
  // 5, kNoKaHun below 10 lv card soul; otherwise spends and raises the level. The selection stays.
  bool UpFw();
  // Breaks down the selected inventory rune for its quality value in card soul and clears the
  // selections. While the wallet refuses grants, its refusal is shown and the rune stays.
  bool OnFenJie();
  // Breaks down every inventory rune of that quality (IdleFwManager::FenJieByType); clears the
  // selections.
  void OnFenJieByType(FwQuality type);

  void ClearSelections() {
    m_unEquipfwId = -1;
    m_equipFwId = -1;
  }

  std::int32_t m_fwArrowId = -1;    // the rune arrow
  std::int32_t m_unEquipfwId = -1;  // selected inventory position
  std::int32_t m_equipFwId = -1;    // selected socket of the rune arrow

 private:
  bool Draw(std::int32_t price, int count);
  // Inventory position the upgrade works on, or -1.
  [[nodiscard]] std::int32_t SelectedRune() const;
};

}  // namespace game

#pragma once
// WeaponView: the weapons panel. One row per weapon in list order (name with level, bonus,
// picture, kill-point price, level-up button, "最高级" at the top level); the kill points
// each frame. A level-up goes through WeaponRules::ClickLvUp and refreshes its row.
// Main thread.

#include <cstdint>

#include "engine/core/component.h"
#include "game/screens/row_list.h"
#include "game/screens/screen_panel.h"

namespace game::screens {

class WeaponView : public engine::Behaviour<WeaponView, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/weapon_view";
  static constexpr const char* kKillNumPath = "顶部/m_killNum";
  static constexpr const char* kRootPath = "m_root";
  static constexpr const char* kTemplatePath = "m_root/m_template";

  void Awake() override;
  void Update() override;

  // Every row (at creation and each time the panel opens).
  void UpdateAllWeapon();
  // Row `idx` from weapon `idx`.
  void UpdateItem(std::int32_t idx);
  // The row's button: levels weapon `idx` up and refreshes its row on success.
  void ClickLvUp(std::int32_t idx);

 protected:
  void OnShow() override { UpdateAllWeapon(); }

 private:
  RowList m_rows;
};

}  // namespace game::screens

/*
 * Draws the weapon rows from the weapon manager and passes level-up presses to the weapon rules.
 * Row and weapon share one index, captured by the button's callback, which leads through ClickLvUp
 * back to UpdateItem. The kill points stand outside the rows and are written by Update, so a
 * level-up need not refresh them.
 */
#include "game/screens/weapon_view.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/idle_res_manager.h"
#include "game/progression/idle_weapon_manager.h"
#include "game/progression/weapon_rules.h"
#include "game/vocabulary/number_format.h"

namespace game::screens {

void WeaponView::Awake() {
  // The row list needs its root and template before UpdateAllWeapon can fill it.
  m_rows = RowList(Child(kRootPath), Child(kTemplatePath));
  UpdateAllWeapon();
}

void WeaponView::Update() {
  SetText(kKillNumPath, FormatNumber(IdleResManager::GetInstance().GetCostNum(IdleResType::KillNum)));
}

void WeaponView::UpdateAllWeapon() {
  m_rows.Fill(
      IdleWeaponManager::GetInstance().GetAllWeaponData().size(),
      [this](engine::GameObject& row, std::size_t i) {
        Bind(row, "lvBtn", [this, i] { ClickLvUp(static_cast<std::int32_t>(i)); });
      },
      [this](engine::GameObject&, std::size_t i) { UpdateItem(static_cast<std::int32_t>(i)); });
}

void WeaponView::UpdateItem(std::int32_t idx) {
  const WeaponConfigData* weapon = IdleWeaponManager::GetInstance().GetWeaponDataByIdx(idx);
  engine::GameObject* row = m_rows.Row(static_cast<std::size_t>(idx));
  // Stops before any write when the index has no weapon or no row.
  if (weapon == nullptr || row == nullptr) return;
  SetText(*row, "name", weapon->m_name + "Lv." + std::to_string(weapon->m_curLev));
  SetText(*row, "des", weapon->GetDes());
  if (auto* icon = Widget<engine::ui::Image>(*row, "IconGm/icon")) icon->sprite = weapon->m_icon;
  SetShown(*row, "needMoney", true);
  SetText(*row, "needMoney/num", std::to_string(weapon->GetNeedNum()));
  SetText(*row, "unlockdes", "");
  // One flag drives both the button and its label, so a disabled button and the top-level label go
  // together.
  const bool top = weapon->IsMaxLv();
  if (auto* button = Widget<engine::ui::Button>(*row, "lvBtn")) button->interactable = !top;
  SetText(*row, "lvBtn/Text", top ? "最高级" : "升级");
}

void WeaponView::ClickLvUp(std::int32_t idx) {
  // A refused level-up leaves the row as it is drawn.
  if (WeaponRules::ClickLvUp(idx)) UpdateItem(idx);
}

}  // namespace game::screens

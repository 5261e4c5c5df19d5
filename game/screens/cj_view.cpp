/*
 * Lists the achievements and lets the player claim their current tier. RefresCell fills one row
 * per achievement and notes its id, a press passes that id to Claim, and Claim rebuilds the rows
 * so the next tier appears.
 */
#include "game/screens/cj_view.h"

#include "engine/core/debug.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/progression/cj_rules.h"
#include "game/progression/idle_cj_manager.h"

namespace game::screens {

void CjView::Awake() {
  m_rows = RowList(Child(kRootPath), Child(kTemplatePath));
  RefresCell();
}

void CjView::RefresCell() {
  const auto& all = IdleCjManager::GetInstance().GetCjData();
  // Sized before the rows are filled, because the fill callback writes m_rowIds by index. The
  // button captures only its row number and looks the id up when pressed, so it claims what the
  // row shows at that time.
  m_rowIds.resize(all.size());
  m_rows.Fill(
      all.size(),
      [this](engine::GameObject& row, std::size_t i) { Bind(row, "Button", [this, i] { Claim(m_rowIds[i]); }); },
      [this, &all](engine::GameObject& row, std::size_t i) {
        m_rowIds[i] = all[i].m_id;
        FillRow(row, all[i]);
      });
}

void CjView::FillRow(engine::GameObject& row, const IdleCjConfigData& cj) const {
  if (auto* icon = Widget<engine::ui::Image>(row, "Image/Image")) icon->sprite = cj.m_icon;
  SetText(row, "name", cj.m_name);
  auto* button = Widget<engine::ui::Button>(row, "Button");
  if (cj.IsMax()) {
    SetText(row, "Button/Text", "已到最高级");
    SetText(row, "des", "完成成就");
    if (button) button->interactable = false;
    SetShown(row, "Button/可领", false);
    return;
  }
  // Valid as an index only after the IsMax return above. With a counter of 3 and a target of 10,
  // the description ends in "(3/10)".
  const auto lv = static_cast<std::size_t>(cj.m_curLv);
  SetText(row, "Button/Text", cj.m_rewardDes[lv]);
  SetText(row, "des", cj.m_des + "(" + std::to_string(cj.m_curValue) + "/" + std::to_string(cj.m_needValue[lv]) + ")");
  engine::Debug::Log("当前数量是" + std::to_string(cj.m_curValue));
  if (button) button->interactable = true;
  SetShown(row, "Button/可领", cj.isCanGet());  // a mark on a tier that can be claimed now
}

void CjView::Claim(std::int32_t id) {
  const IdleCjConfigData* cj = IdleCjManager::GetInstance().GetCjDataById(id);
  // Checked again at press time; an unknown id or a finished achievement does nothing.
  if (cj == nullptr || cj->IsMax()) return;
  CjRules::GetReward(id);
  RefresCell();
}

}  // namespace game::screens

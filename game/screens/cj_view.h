#pragma once
// CjView: the achievements panel. One row per achievement in list order, rebuilt each time the
// panel opens and after every claim: icon, name, the counter against the current tier's target
// and the tier's reward on the claim button; a finished achievement shows "已到最高级" and
// "完成成就" and takes no presses. Claims go through CjRules::GetReward. Main thread.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "game/screens/row_list.h"
#include "game/screens/screen_panel.h"

namespace game {
struct IdleCjConfigData;
}

namespace game::screens {

class CjView : public engine::Behaviour<CjView, ScreenPanel> {
 public:
  static constexpr const char* kLayoutPath = "ui/cj_view";
  static constexpr const char* kRootPath = "m_root";
  static constexpr const char* kTemplatePath = "m_root/m_template";

  void Awake() override;
  // Every row from the achievements' progress.
  void RefresCell();
  // A row's button: claims achievement `id`'s tier, then rebuilds the rows.
  void Claim(std::int32_t id);

 protected:
  void OnShow() override { RefresCell(); }

 private:
  void FillRow(engine::GameObject& row, const IdleCjConfigData& cj) const;

  RowList m_rows;
  std::vector<std::int32_t> m_rowIds;  // the achievement id each row claims
};

}  // namespace game::screens

/*
 * Shows one arrow kind's name, cool-down, level, attack and level-up price, and handles its
 * level-up button. Refresh remembers the arrow id, and OnUpgrade later works on that same id. The
 * figures come from two places: the arrow's own data and the cost table row for its present level.
 */
#include "game/screens/arrow/basic_info.h"

#include <string>

#include "game/core/idle_manager.h"
#include "game/core/idle_tools.h"
#include "game/vocabulary/number_format.h"
#include "game/screens/screen_view.h"
#include "game/screens/widget_ref.h"

namespace game::screens {

namespace ui = engine::ui;

BasicInfo::BasicInfo(const ScreenView& view, engine::GameObject& root)
    : obj(&root),
      nameTxt(view.Widget<ui::Text>(root, kNameTxt)),
      descTxt(view.Widget<ui::Text>(root, kDescTxt)),
      lvTxt(view.Widget<ui::Text>(root, kLvTxt)),
      atkTxt(view.Widget<ui::Text>(root, kAtkTxt)),
      CDtxt(view.Widget<ui::Text>(root, kCd)),
      upgradeBtn(view.Widget<ui::Button>(root, kUpgradeBtn)),
      costIcon(view.Widget<ui::Image>(root, kCostIcon)),
      costTxt(view.Widget<ui::Text>(root, kCostTxt)),
      icon(view.Widget<ui::Image>(root, kIcon)) {
  view.Bind(root, kUpgradeBtn, [this] { OnUpgrade(); });
}

void BasicInfo::Refresh(std::int32_t arrowId) {
  id = arrowId;
  const IdleManager& manager = IdleManager::GetInstance();
  const IdleArrowData& arrow = manager.GetArrowByIdx(id);
  // Looked up by the current level, so attack and price both change once the level does; a Refresh
  // after a level-up is needed to show them.
  const ArrowConfigData spend = manager.GetSpendData(id, arrow.Lev);
  WriteText(nameTxt, arrow.m_name);
  WriteText(CDtxt, FormatNumber(arrow.m_cd));
  WriteText(descTxt, arrow.m_des);
  WriteText(lvTxt, std::to_string(arrow.Lev));
  WriteText(atkTxt, std::to_string(spend.m_atk));
  SetPicture(costIcon, IdleTools::GetIconByResType(static_cast<IdleResType>(spend.m_type)));
  WriteText(costTxt, FormatNumber(static_cast<double>(spend.m_num)));
  SetPicture(icon, arrow.m_icon);
  SetEnabled(upgradeBtn, manager.IsCanLvUp(id));
}

// Checks the unlock state at press time instead of relying on what the last Refresh drew; a locked
// arrow gets only the red message.
void BasicInfo::OnUpgrade() const {
  IdleManager& manager = IdleManager::GetInstance();
  if (manager.GetArrowByIdx(id).IsUnlock) {
    manager.UpSkill(id);
  } else {
    manager.ShowMsg(kLockedText, IdleColor::Red());
  }
}

}  // namespace game::screens

/*
 * Fills the buff panel for one arrow kind and wires its two re-roll buttons. The constructor finds
 * the widgets once. Refresh then stores the kind, writes prices and button states, and updates one
 * row per buff slot, creating rows on demand. ArrowView calls Refresh every frame, so a re-roll
 * needs no redraw of its own.
 */
#include "game/screens/arrow/advance_info.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/core/idle_manager.h"
#include "game/core/idle_tools.h"
#include "game/screens/screen_view.h"
#include "game/screens/template_row.h"
#include "game/screens/widget_ref.h"

namespace game::screens {

namespace ui = engine::ui;

namespace {
// Both buttons have children with the same names, so the path must include the button:
// "forgeOneBtn/costIcon".
std::string Under(const char* button, const char* child) { return std::string(button) + "/" + child; }
}  // namespace

AdvanceInfo::AdvanceInfo(const ScreenView& view, engine::GameObject& root)
    : obj(&root),
      template_(view.Child(root, kTemplate)),
      forgeOneBtn(view.Widget<ui::Button>(root, kForgeOneBtn)),
      forgeAllBtn(view.Widget<ui::Button>(root, kForgeAllBtn)),
      forgeOneCostIcon(view.Widget<ui::Image>(root, Under(kForgeOneBtn, kCostIcon))),
      forgeAllCostIcon(view.Widget<ui::Image>(root, Under(kForgeAllBtn, kCostIcon))),
      forgeOneCostTxt(view.Widget<ui::Text>(root, Under(kForgeOneBtn, kCostTxt))),
      forgeAllCostTxt(view.Widget<ui::Text>(root, Under(kForgeAllBtn, kCostTxt))),
      m_view(&view) {
  // The handlers capture `this` and read `id` at the press, so they act on the kind last given to
  // Refresh. The object must therefore stay at its address while the buttons can be pressed.
  view.Bind(root, kForgeOneBtn, [this] { IdleManager::GetInstance().ResetOneSkill(id); });
  view.Bind(root, kForgeAllBtn, [this] { IdleManager::GetInstance().ResetAllSkill(id); });
  const std::string diamond = IdleTools::GetIconByResType(IdleResType::Diamon);
  SetPicture(forgeOneCostIcon, diamond);
  SetPicture(forgeAllCostIcon, diamond);
}

void AdvanceInfo::Refresh(std::int32_t arrowId) {
  // Stored first because the button handlers and the lookup below both use it.
  id = arrowId;
  const IdleArrowData& arrow = IdleManager::GetInstance().GetArrowByIdx(id);
  WriteText(forgeOneCostTxt, std::to_string(arrow.GetResetOneMoney()));
  WriteText(forgeAllCostTxt, std::to_string(arrow.GetResetAllMoney()));
  SetEnabled(forgeOneBtn, arrow.CanResetOne(false));
  SetEnabled(forgeAllBtn, arrow.CanResetAll(false));
  for (std::size_t i = 0; i < arrow.GetBuff().size(); ++i) {
    // Row gives null when the panel has no template, and the slot is then skipped.
    if (AttrItem* row = Row(i)) row->Refresh(id, static_cast<int>(i));
  }
}

AttrItem* AdvanceInfo::Row(std::size_t index) {
  // The negative y step stacks rows downwards. The factory builds the item around the new row
  // object, using the view kept from construction.
  return TemplateRowItem(attrItems, template_.get(), index, {0.0f, -kRowStep}, [this](engine::GameObject& row, int n) {
    return std::make_unique<AttrItem>(*m_view, row, n);
  });
}

}  // namespace game::screens

/*
 * Fills one buff row of the arrow screen and passes presses of its lock button to the arrow data.
 * Refresh stores the arrow id and slot, and a later press reads them back, so the button acts on
 * whatever was shown last.
 */
#include "game/screens/arrow/attr_item.h"

#include "game/core/idle_manager.h"
#include "game/core/idle_tools.h"
#include "game/screens/screen_view.h"
#include "game/screens/widget_ref.h"

namespace game::screens {

namespace ui = engine::ui;

AttrItem::AttrItem(const ScreenView& view, engine::GameObject& row, int slot)
    : obj(&row),
      index(slot),
      lockBtn(view.Widget<ui::Button>(row, kLockBtn)),
      lockIcon(view.Widget<ui::Image>(row, kLockBtn)),
      desc(view.Widget<ui::Text>(row, kDesc)) {
  // Captures this rather than the values, so the object must stay at one address while the button
  // can fire.
  view.Bind(row, kLockBtn, [this] { IdleManager::GetInstance().GetArrowByIdx(id).ChangeResetLock(index); });
}

void AttrItem::Refresh(std::int32_t arrowId, int slot) {
  id = arrowId;
  index = slot;
  const IdleArrowData& arrow = IdleManager::GetInstance().GetArrowByIdx(id);
  const bool open = arrow.IsBuffUnlocked(index);
  SetEnabled(lockBtn, open);
  if (ui::Image* i = lockIcon.get())
    i->sprite = IdleTools::GetIcon(arrow.IsResetLocked(index) ? kLockedIcon : kOpenIcon);
  const Buff* buff = arrow.GetBuff(index);
  // An open slot that holds no buff gets the closed text too.
  WriteText(desc, open && buff != nullptr ? buff->GetDes() : kClosedText);
}

}  // namespace game::screens

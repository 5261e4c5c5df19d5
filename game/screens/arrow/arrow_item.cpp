/*
 * Shows one arrow kind as a row in the arrow list and reports presses to the owning ArrowView. The
 * row keeps no arrow state: Refresh reads it from IdleManager each time, and the owner says
 * whether the row is selected.
 */
#include "game/screens/arrow/arrow_item.h"

#include "game/core/idle_manager.h"
#include "game/screens/arrow/arrow_view.h"
#include "game/screens/widget_ref.h"

namespace game::screens {
namespace {

namespace ui = engine::ui;

const ui::Color kRowColor = ui::Color::Bytes(38, 48, 74);
const ui::Color kSelectedColor = ui::Color::Bytes(92, 112, 160);

}  // namespace

ArrowItem::ArrowItem(ArrowView& owner, std::int32_t kind, engine::GameObject& row)
    : view(&owner),
      id(kind),
      obj(&row),
      icon(owner.Widget<ui::Image>(row, kIcon)),
      cdMask(owner.Widget<ui::Image>(row, kCdMask)),
      cdTxt(owner.Widget<ui::Text>(row, kCdTxt)),
      btn(owner.Widget<ui::Button>(row, kBtn)),
      lockFlag(owner.Child(row, kLockFlag)),
      nameTxt(owner.Widget<ui::Text>(row, kName)) {
  // The handler captures the owner and the kind, not this item, so it depends only on the view
  // staying alive.
  owner.Bind(row, kBtn, [&owner, kind] { owner.SelectArrow(kind); });
}

void ArrowItem::Refresh(bool selected) {
  const IdleArrowData& arrow = IdleManager::GetInstance().GetArrowByIdx(id);
  if (ui::Image* i = icon.get()) i->sprite = arrow.m_icon;
  SetActive(lockFlag, !arrow.IsUnlock);
  if (ui::Image* mask = cdMask.get()) {
    // The mask covers the icon only while the arrow cannot be used.
    SetActive(engine::Ref<engine::GameObject>(&mask->gameObject()), !arrow.IsCanUse);
    mask->fillAmount = arrow.GetCDValue();
  }
  WriteText(cdTxt, arrow.GetCdStr() + "s");
  WriteText(nameTxt, arrow.m_name);
  if (ui::Button* b = btn.get()) {
    // The colour goes to the Image on the button's own object, which serves as the row's
    // background. A button without one keeps its look.
    if (auto* back = b->gameObject().GetComponent<ui::Image>()) back->color = selected ? kSelectedColor : kRowColor;
  }
}

}  // namespace game::screens

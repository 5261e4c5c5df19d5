#pragma once
// Rows made from a hidden template row, for lists whose rows keep their places (the arrow
// kinds side by side, the buff slots one under the other). Main thread.

#include "engine/ui/geometry.h"

namespace engine {
class GameObject;
}

namespace game::screens {

// An active copy of `tpl` beside it, named after `index` and moved `index` times `step` from
// the template's place.
engine::GameObject& CopyTemplateRow(const engine::GameObject& tpl, int index, engine::ui::Vec2 step);

}  // namespace game::screens
